#pragma once
// The tide of a station of the tide database: its own harmonic constants (a
// reference station), or the corrections of an offset station to its
// reference station's highs and lows. Heights are metres, as the database
// gives them; the chart's scale is in feet.
#include <cstdint>

// The unit tide heights are given in.
enum class TideUnit : uint8_t { feet, metres };

constexpr double kMetresPerFoot = 0.3048;

// A height in metres in `unit`.
inline double height_in(double metres, TideUnit unit) {
    return unit == TideUnit::feet ? metres / kMetresPerFoot : metres;
}

// One constituent of a station's constants.
struct StationConstituent {
    int16_t constituent;   // index into harmonic_constituents (predict/harmonic_constituents.h)
    float amplitude_m;
    float phase_deg;       // phase lag referred to Greenwich (UTC), 0..360
};

// Constants of a reference station, heights above its chart datum.
struct StationHarmonics {
    float mean_level_m;                 // Z0: mean sea level above the datum
    float scale_height_m;               // the most the constituents take the tide from Z0, 1900..2100
    int16_t count;
    const StationConstituent* terms;    // count of them
};

// An offset station: time and height corrections of high and of low water.
struct TideOffsets {
    int16_t high_time_min;      // minutes added to the reference's time of high water
    int16_t low_time_min;       // the same for low water
    float high_height_ratio;    // a high water's height times this ...
    float high_height_add_m;    // ... plus this
    float low_height_ratio;
    float low_height_add_m;
};

// What the model needs of one station of the database.
struct StationTide {
    const StationHarmonics* harmonics;   // its own constants, or its reference station's
    const TideOffsets* offsets;          // null for a reference station
    float mean_level_ft;                 // the chart's Local MSL
    float scale_top_ft;                  // R: the chart's axis top; heights stay within -R..R
};
