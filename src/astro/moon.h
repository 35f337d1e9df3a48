#pragma once
// The Moon's geocentric ecliptic position and horizontal parallax.

struct MoonPosition {
    double longitude_rad;   // ecliptic longitude, mean equinox of date, 0..2 pi
    double latitude_rad;    // ecliptic latitude
    double parallax_rad;    // equatorial horizontal parallax
};

// The Moon's longitude, latitude and parallax, radians, at the day number t_days
// (no nutation applied).
MoonPosition moon_position(double t_days);
