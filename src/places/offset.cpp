#include "places/offset.h"

#include <cmath>

int16_t offset_coordinate(int16_t ddmm, int sign, double minutes) {
    int v = ddmm;
    int m = static_cast<int>(std::floor(minutes + 0.5));
    while (m > 59) {
        v += sign * 100;
        m -= 60;
    }
    if (sign < 0 && v % 100 < m) v -= 40;   // borrow one degree as 60 minutes
    v += sign * m;
    if (v % 100 > 59) v += 40;              // carry 60 minutes into one degree
    return static_cast<int16_t>(v);
}

MilesOffset offset_by_miles(int16_t latitude_ddmm, int16_t longitude_ddmm, int ns_sign, double miles_ns,
                            int ew_sign, double miles_ew) {
    MilesOffset out;
    out.latitude_ddmm = offset_coordinate(latitude_ddmm, ns_sign, miles_ns * kArcMinutesPerMile);
    const double phi_radians = (out.latitude_ddmm / 100 + (out.latitude_ddmm % 100) / 60.0) * kRadiansPerDegree;
    out.longitude_ddmm =
        offset_coordinate(longitude_ddmm, ew_sign, miles_ew * kArcMinutesPerMile / std::cos(phi_radians));
    return out;
}
