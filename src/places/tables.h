#pragma once
// The built-in place database: the generated regions of Pennsylvania's
// populated places and the hand-kept coastal list with its harmonic tables.
#include "places/types.h"

// Coastal list (places/coastal.cpp).
extern const HarmonicTable harmonic_table_a;   // Reedy Point
extern const HarmonicTable harmonic_table_b;   // Philadelphia
extern const HarmonicTable harmonic_table_c;   // Breakwater Harbor
extern const CoastalAreaEntry coastal_areas[];
extern const int16_t coastal_area_count;

// Regions, areas and places, generated at build time from data/pa_places.csv.
extern const RegionEntry regions[];
extern const int16_t region_count;

// The whole database (places/database.cpp).
extern const PlaceDatabase place_database;

// Latitude and longitude (DDMM) within the state's box, ends included.
bool is_inside_state(int16_t latitude_ddmm, int16_t longitude_ddmm);
