#pragma once
// Tidal constituents in the standard NOS order, with their 1994 node factors
// and equilibrium arguments.
#include <cstdint>

constexpr int kConstituentCount = 37;
constexpr float kCircleUnits = 8192.0f;   // circle units in a full turn

struct Constituent {
    const char* name;
    double speed_deg_per_hour;     // angular speed as published
    float speed_circle_per_hour;   // the same as the nearest float, circle units per hour
    int16_t node_factor_x1000;     // 1994
    int16_t v0_u_tenth_deg;        // 1994, tenths of a degree
};

// Index = the position of a constituent's amplitude and epoch in a HarmonicTable.
extern const Constituent constituents[kConstituentCount];
