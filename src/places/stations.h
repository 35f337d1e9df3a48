#pragma once
// The tide stations of the harmonic constituent database (reference and
// offset stations, no tidal currents), generated at build time by
// tools/gen_stations.cpp. A station's id is its index + 1.
#include <cstdint>

#include "predict/station_tide.h"

struct TideStationEntry {
    const char* name;            // UTF-8, as the database spells it
    double latitude_deg;         // north positive, as the database has it
    double longitude_deg;        // east positive, as the database has it
    int16_t latitude_ddmm;       // the same to the nearest minute, north positive
    int16_t longitude_ddmm;      // west positive
    const char* zone;            // IANA zone name
    int16_t reference;           // index of its reference station; -1 for a reference station
    StationTide tide;
};

extern const TideStationEntry tide_stations[];
extern const int tide_station_count;
