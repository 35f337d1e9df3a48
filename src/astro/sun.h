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

// Fundamental arguments of the nutation at one instant, radians.
struct NutationArguments {
    double L_rad;      // Sun's mean longitude
    double Lp_rad;     // Moon's mean longitude
    double M_rad;      // Sun's mean anomaly
    double Mp_rad;     // Moon's mean anomaly
    double node_rad;   // longitude of the Moon's ascending node
};

// Sums of the nutation tables, arcseconds.
struct NutationSums {
    double longitude_arcsec;   // delta psi, sine terms
    double obliquity_arcsec;   // delta epsilon, cosine terms
};

// The two sums of nutation, arcseconds, each in its table's order, at T Julian
// centuries from 1900 January 0.5.
NutationSums nutation_sums(const NutationArguments& a, double T);
// Mean obliquity of the ecliptic, radians.
double mean_obliquity(double t_days);
// Right ascension and declination (true equator of date), radians, of an
// ecliptic longitude and latitude that already contain the nutation.
Equatorial ecliptic_to_equatorial(double t_days, double longitude_rad, double latitude_rad);
