#pragma once
// The tide stations of the harmonic constituent database (reference and
// offset stations, no tidal currents), generated at build time by
// generators/gen_stations.cpp. A station's id is its index + 1.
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

#include <string>
#include <vector>

#include "predict/prediction.h"

// The site of station `index`: its position (DDMM), its IANA zone (the
// standard-time hours of the date's year in time_zone_hours) and its tide.
// The zone is loaded on first use; false when the machine's zone database
// doesn't hold it.
bool station_site(int index, int year, Site& site);

// The stations a typed name means, from the first of these steps that finds
// any: the whole name as spelled; ignoring case (ASCII letters); the name up to
// its first comma ("Sandy Hook" for "Sandy Hook, New Jersey"), ignoring case;
// the start of a name; a part of a name.
std::vector<int> stations_for_typed(const std::string& typed);
// Stations whose name, up to its first comma, sounds like `typed` up to its
// first comma (the code of the name search).
std::vector<int> stations_sounding_like(const std::string& typed);

// Great-circle distance in kilometres from a DDMM position (north and west
// positive) to station `index`.
double station_distance_km(int index, int latitude_ddmm, int longitude_ddmm);
// The station nearest a DDMM position; the first in table order of equally near ones.
int nearest_station(int latitude_ddmm, int longitude_ddmm);

// How far a tide station may lie from a place and still be offered as the
// place's nearest: beyond it the tide there says little of the place's water.
constexpr double kStationReachKm = 100.0;
// The station nearest a DDMM position within `reach_km`, or -1 when none is that near.
int nearest_station_within(int latitude_ddmm, int longitude_ddmm, double reach_km = kStationReachKm);

// The station's name as a chart title shows it: CP437, of at most `room`
// characters, whole ", "-parts dropped from the end until it fits (cut at
// `room` if its first part alone is longer).
std::string station_title(int index, size_t room);
