#include "astro/sun.h"

#include <cmath>

#include "astro/timecalc.h"

namespace {

// One periodic term of the nutation: coefficient (c0 + c1 T) arcseconds times
// the sine (longitude) or cosine (obliquity) of l L + lp L' + m M + mp M' + n Om.
struct NutationTerm {
    int l, lp, m, mp, node;
    double c0, c1;
};

// Nutation in longitude, sine terms.
//  L  L'  M  M'  Om     coefficient (arcsec)
const NutationTerm kLongitudeTerms[13] = {
    {0, 0, 0, 0, 1,   -17.2327, -0.01737},   // Om
    {2, 0, 0, 0, 0,    -1.2729, -0.00013},   // 2L
    {0, 0, 0, 0, 2,     0.2088,  0.0},       // 2Om
    {0, 2, 0, 0, 0,    -0.2037,  0.0},       // 2L'
    {0, 0, 1, 0, 0,     0.1261, -0.00031},   // M
    {0, 0, 0, 1, 0,     0.0675,  0.0},       // M'
    {2, 0, 1, 0, 0,    -0.0497,  0.00012},   // 2L + M      -(0.0497 - 0.00012 T)
    {0, 2, 0, 0, -1,   -0.0342,  0.0},       // 2L' - Om
    {0, 2, 0, 1, 0,    -0.0261,  0.0},       // 2L' + M'
    {2, 0, -1, 0, 0,    0.0214,  0.0},       // 2L - M
    {2, -2, 0, 1, 0,   -0.0149,  0.0},       // 2L - 2L' + M'
    {2, 0, 0, 0, -1,    0.0124,  0.0},       // 2L - Om
    {0, 2, 0, -1, 0,    0.0114,  0.0},       // 2L' - M'
};

// Nutation in obliquity, cosine terms.
//  L  L'  M  M'  Om     coefficient (arcsec)
const NutationTerm kObliquityTerms[9] = {
    {0, 0, 0, 0, 1,     9.21,    0.00091},   // Om
    {2, 0, 0, 0, 0,     0.5522, -0.00029},   // 2L
    {0, 0, 0, 0, 2,    -0.0904,  0.0},       // 2Om
    {0, 2, 0, 0, 0,     0.0884,  0.0},       // 2L'
    {2, 0, 1, 0, 0,     0.0216,  0.0},       // 2L + M
    {0, 2, 0, 0, -1,    0.0183,  0.0},       // 2L' - Om
    {0, 2, 0, 1, 0,     0.0113,  0.0},       // 2L' + M'
    {2, 0, -1, 0, 0,   -0.0093,  0.0},       // 2L - M
    {2, 0, 0, 0, -1,   -0.0066,  0.0},       // 2L - Om
};

struct {
    bool valid;
    double t_days;
    Nutation value;
} nutation_memory = {false, 0.0, {0.0, 0.0}};

struct {
    bool valid;
    double t_days;
    double value_rad;
} obliquity_memory = {false, 0.0, 0.0};

struct {
    bool valid;
    double t_days;
    double sin_eps, cos_eps;
} true_obliquity_memory = {false, 0.0, 0.0, 0.0};

// Degrees to radians, in the order the formulas write it (x * pi / 180).
double rad(double degrees) {
    return degrees * kPi / 180.0;
}

// Argument of a nutation term, radians, summed in the order L, L', M, M', Om.
double term_argument(const NutationTerm& k, double L, double Lp, double M, double Mp,
                     double node) {
    return k.l * L + k.lp * Lp + k.m * M + k.mp * Mp + k.node * node;
}

}  // namespace

double sun_position(double t_days) {
    double T = t_days / 36525.0;
    double T2 = T * T;
    double L = 279.69668 + 0.0003025 * T2 + revolutions_to_degrees(100.0021359 * T);
    double M = 358.47583 - (0.00015 + 0.0000033 * T) * T2 +
               revolutions_to_degrees(99.99736042 * T);
    double e = 0.016751 - 0.0000418 * T - 0.000000126 * T2;
    double v = kepler_solve(M * kPi / 180.0, e);
    double A = rad(153.23 + revolutions_to_degrees(62.55209472 * T));
    double B = rad(216.57 + revolutions_to_degrees(125.1041894 * T));
    double C = rad(312.69 + revolutions_to_degrees(91.56766028 * T));
    double D = rad(350.74 - 0.00144 * T2 + revolutions_to_degrees(1236.853095 * T));
    double E = rad(231.19 + 20.2 * T);
    double dL = 0.00134 * std::cos(A) + 0.00154 * std::cos(B) + 0.002 * std::cos(C) +
                0.00179 * std::sin(D) + 0.00178 * std::sin(E);
    double lambda = (L - M + dL) * kPi / 180.0 + v;
    reduce_range(lambda, kTwoPi);
    return lambda;
}

double kepler_solve(double mean_anomaly_rad, double eccentricity) {
    double m = mean_anomaly_rad - kTwoPi * std::trunc(mean_anomaly_rad / kTwoPi);
    double E = m;
    for (;;) {
        double delta = E - eccentricity * std::sin(E) - m;
        if (std::fabs(delta) < 1e-6) break;
        E = E - delta / (1.0 - eccentricity * std::cos(E));
    }
    return 2.0 * std::atan(std::sqrt((1.0 + eccentricity) / (1.0 - eccentricity)) *
                           std::tan(E / 2.0));
}

Nutation nutation(double t_days) {
    if (nutation_memory.valid && nutation_memory.t_days == t_days)
        return nutation_memory.value;
    double T = t_days / 36525.0;
    double T2 = T * T;
    double L = rad(279.697 + 0.000303 * T2 + revolutions_to_degrees(100.0021358 * T));
    double Lp = rad(270.434 - 0.001133 * T2 + revolutions_to_degrees(1336.855231 * T));
    double M = rad(358.476 - 0.00015 * T2 + revolutions_to_degrees(99.99736056 * T));
    double Mp = rad(296.105 + 0.009192 * T2 + revolutions_to_degrees(1325.552359 * T));
    double node = rad(259.183 + 0.002078 * T2 - revolutions_to_degrees(5.372616667 * T));

    double dpsi = 0.0;
    for (const NutationTerm& k : kLongitudeTerms)
        dpsi += (k.c0 + k.c1 * T) * std::sin(term_argument(k, L, Lp, M, Mp, node));
    double deps = 0.0;
    for (const NutationTerm& k : kObliquityTerms)
        deps += (k.c0 + k.c1 * T) * std::cos(term_argument(k, L, Lp, M, Mp, node));

    Nutation n;
    n.obliquity_rad = deps / 3600.0 * kPi / 180.0;
    n.longitude_rad = dpsi / 3600.0 * kPi / 180.0;
    nutation_memory = {true, t_days, n};
    return n;
}

double mean_obliquity(double t_days) {
    if (obliquity_memory.valid && obliquity_memory.t_days == t_days)
        return obliquity_memory.value_rad;
    double T = t_days / 36525.0;
    double T2 = T * T;
    double T3 = T2 * T;
    double eps0 =
        rad(23.45229444 - (46.845 * T + 0.0059 * T2 - 0.00181 * T3) / 3600.0);
    obliquity_memory = {true, t_days, eps0};
    return eps0;
}

Equatorial ecliptic_to_equatorial(double t_days, double longitude_rad, double latitude_rad) {
    if (!true_obliquity_memory.valid || true_obliquity_memory.t_days != t_days) {
        double eps = mean_obliquity(t_days) + nutation(t_days).obliquity_rad;
        true_obliquity_memory = {true, t_days, std::sin(eps), std::cos(eps)};
    }
    double sin_eps = true_obliquity_memory.sin_eps;
    double cos_eps = true_obliquity_memory.cos_eps;

    double sin_beta = std::sin(latitude_rad);
    double cos_beta = std::cos(latitude_rad);
    if (std::fabs(cos_beta) < 1e-20) cos_beta = 1e-20;
    double tan_beta = sin_beta / cos_beta;
    double sin_lambda = std::sin(longitude_rad);
    double cos_lambda = std::cos(longitude_rad);

    Equatorial q;
    q.declination_rad = std::asin(sin_beta * cos_eps + cos_beta * sin_eps * sin_lambda);
    double alpha = std::atan((sin_lambda * cos_eps - tan_beta * sin_eps) / cos_lambda);
    if (cos_lambda < 0.0) alpha += kPi;
    reduce_range(alpha, kTwoPi);
    q.right_ascension_rad = alpha;
    return q;
}
