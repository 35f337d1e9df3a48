#pragma once
// Records of the place database and of the user's own places.
// Coordinates are DDMM: degrees * 100 + minutes; latitude north-positive,
// longitude west-positive. Time zones are whole hours west of Greenwich.
#include <cstdint>

#include "predict/harmonic_table.h"

// A special place of the user's.
struct Place {
    char name[21];
    int16_t latitude_ddmm;
    int16_t longitude_ddmm;
    int16_t time_zone_hours;   // west, standard time
};

struct PlaceEntry {
    const char* name;
    int16_t latitude_ddmm;
    int16_t longitude_ddmm;
};

struct AreaEntry {
    const char* name;
    const PlaceEntry* places;
    int16_t place_count;
    int16_t time_zone_hours;   // west, standard time
};

struct RegionEntry {
    const char* name;
    const AreaEntry* areas;
    int16_t area_count;
};

struct CoastalPlaceEntry {
    const char* name;
    int16_t latitude_ddmm;
    int16_t longitude_ddmm;
    int16_t tide_time_offset_hmm;        // +-HMM from the area's reference station
    int16_t tide_height_ratio_percent;   // heights relative to the reference station
};

struct CoastalAreaEntry {
    const char* name;
    const HarmonicTable* table;
    const CoastalPlaceEntry* places;
    int16_t time_zone_hours;   // west, standard time
    int16_t place_count;
};

struct StateBounds {
    int16_t lat_min_ddmm, lat_max_ddmm;
    int16_t lon_min_ddmm, lon_max_ddmm;
};

struct PlaceDatabase {
    const char* state_name;
    StateBounds bounds;
    int16_t region_count;
    const RegionEntry* regions;
    int16_t coastal_area_count;
    const CoastalAreaEntry* coastal_areas;
};
