#pragma once
// The current selections that every module reads, and the shared constants.
#include <cstdint>
#include "places/types.h"

constexpr int program_year = 1994;
constexpr int kMaxSpecialPlaces = 21;

// Four words as the mouse driver passes them to the event callback.
struct MouseEvent {
    int16_t flags;
    int16_t buttons;
    int16_t x;
    int16_t y;
};

struct AppState {
    int16_t region_index;
    int16_t area_index;
    int16_t place_index;
    const char* place_name;            // refers into the tables or special_places
    const char* list_name;
    int16_t latitude;                  // DDMM, north positive
    int16_t longitude;                 // DDMM, west positive
    int16_t time_zone;                 // hours west, standard time
    const HarmonicTable* tide_table;   // coastal places only
    int16_t tide_time_offset;          // +-HMM
    int16_t tide_height_ratio;         // percent
    int16_t month;                     // 0 = January
    int16_t day;                       // 1..31
    int16_t printer_index;             // 0..123
    char port_name[10];
    Place special_places[kMaxSpecialPlaces];
    int16_t special_count;
    volatile MouseEvent mouse_event;
};

extern AppState app;

extern const char* const month_names[12];
extern int16_t month_lengths[12];     // February fixed up at start-up

bool is_leap_year(int year);           // Gregorian rule
