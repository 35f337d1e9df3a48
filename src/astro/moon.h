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

// Mean elements of the periodic terms at one instant.
struct LunarElements {
    double D_rad;    // mean elongation of the Moon
    double M_rad;    // Sun's mean anomaly
    double Mp_rad;   // Moon's mean anomaly
    double F_rad;    // Moon's mean argument of latitude
    double E;        // eccentricity factor of the Earth's orbit
};

// Sums of the periodic tables, degrees.
struct LunarSeries {
    double longitude_deg;   // longitude, sine terms
    double latitude_deg;    // latitude, sine terms
    double parallax_deg;    // parallax, cosine terms (without the constant term)
};

// The three periodic sums of moon_position, degrees, each in its table's order.
LunarSeries lunar_series(const LunarElements& el);

// The parallax sum of lunar_series alone (the same bits).
double lunar_parallax_series(const LunarElements& el);

// moon_position(t_days).parallax_rad (the same bits), without the longitude
// and latitude.
double moon_parallax(double t_days);
