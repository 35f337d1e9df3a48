#pragma once
// The tide of a station of the harmonic constituent database: its own
// constants in the model's 37 constituents (a reference station), or the
// corrections of an offset station to its reference station's highs and lows.
#include <cstdint>

#include "predict/constituents.h"

// Constants of a reference station, heights in feet above its datum.
struct StationHarmonics {
    float mean_level_ft;                      // Z0: mean level above the datum
    float scale_height_ft;                    // the most the 37 take the tide from Z0, 1900..2100
    float amplitude_ft[kConstituentCount];    // 0: constituent unused
    float epoch_deg[kConstituentCount];       // phase lag referred to Greenwich, 0..360
};

// An offset station: time and height corrections of high and of low water.
struct TideOffsets {
    int16_t high_time_min;      // minutes added to the reference's time of high water
    int16_t low_time_min;       // the same for low water
    float high_height_ratio;    // a high water's height times this ...
    float high_height_add_ft;   // ... plus this
    float low_height_ratio;
    float low_height_add_ft;
};

// What the model needs of one station of the database.
struct StationTide {
    const StationHarmonics* harmonics;   // its own constants, or its reference station's
    const TideOffsets* offsets;          // null for a reference station
    float mean_level_ft;                 // the chart's Local MSL
    float scale_top_ft;                  // R: the chart's axis top; heights stay within -R..R
};
