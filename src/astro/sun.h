#pragma once
// The Sun's ecliptic longitude, nutation, obliquity of the ecliptic and the
// ecliptic-to-equatorial conversion. t_days is a day number (timecalc.h).

struct Nutation {
    double obliquity_rad;   // nutation in obliquity, delta epsilon
    double longitude_rad;   // nutation in longitude, delta psi
};

struct Equatorial {
    double right_ascension_rad;   // 0..2 pi
    double declination_rad;
};

// The Sun's geometric ecliptic longitude (mean equinox of date), radians 0..2 pi.
double sun_position(double t_days);
// True anomaly, radians, for a mean anomaly (radians) and an eccentricity.
double kepler_solve(double mean_anomaly_rad, double eccentricity);
// Nutation in obliquity and in longitude, radians.
Nutation nutation(double t_days);
// Mean obliquity of the ecliptic, radians.
double mean_obliquity(double t_days);
// Right ascension and declination (true equator of date), radians, of an
// ecliptic longitude and latitude that already contain the nutation.
Equatorial ecliptic_to_equatorial(double t_days, double longitude_rad, double latitude_rad);
