#pragma once
// Moving a DDMM coordinate by minutes of arc, and a place by miles.
#include <cstdint>

// Minutes of arc of latitude per statute mile.
constexpr double kArcMinutesPerMile = 0.86887;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// Returns the DDMM value moved by `minutes` of arc (rounded, halves up):
// north or west for sign +1, south or east for sign -1.
int16_t offset_coordinate(int16_t ddmm, int sign, double minutes);

struct MilesOffset {
    int16_t latitude_ddmm;
    int16_t longitude_ddmm;
};

// Returns the position `miles_ns` north (ns_sign +1) or south (-1) and then
// `miles_ew` west (ew_sign +1) or east (-1) of a DDMM position; the east-west
// miles are scaled by the cosine of the new latitude.
MilesOffset offset_by_miles(int16_t latitude_ddmm, int16_t longitude_ddmm, int ns_sign, double miles_ns,
                            int ew_sign, double miles_ew);
