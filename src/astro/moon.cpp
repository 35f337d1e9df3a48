#include "astro/moon.h"

#include <cmath>

#include "astro/timecalc.h"

namespace {

// Eccentricity factor of a periodic term: none, E or E squared.
enum Factor { k1, kE, kE2 };

// One periodic term: coefficient (degrees) times factor times the sine or
// cosine of a D + b M + c M' + d F.
struct LunarTerm {
    int a, b, c, d;
    double coefficient;
    Factor factor;
};

// Longitude, sine terms, in the order of summation.
//     D   M   M'  F   coefficient  factor
const LunarTerm kLongitudeTerms[] = {
    { 0,  0,  1,  0, +6.28875,   k1 },   //  1
    { 2,  0, -1,  0, +1.27402,   k1 },   //  2
    { 2,  0,  0,  0, +0.658309,  k1 },   //  3
    { 0,  0,  2,  0, +0.213616,  k1 },   //  4
    { 0,  1,  0,  0, -0.185596,  kE },   //  5
    { 0,  0,  0,  2, -0.114336,  k1 },   //  6
    { 2,  0, -2,  0, +0.058793,  k1 },   //  7
    { 2, -1, -1,  0, +0.057212,  kE },   //  8
    { 2,  0,  1,  0, +0.05332,   k1 },   //  9
    { 2, -1,  0,  0, +0.045874,  kE },   // 10
    { 0, -1,  1,  0, +0.041024,  kE },   // 11
    { 0,  1,  1,  0, -0.030465,  kE },   // 12
    { 1,  0,  0,  0, -0.034718,  k1 },   // 13
    { 2,  0,  0, -2, +0.015326,  k1 },   // 14
    { 0,  0,  1,  2, -0.012528,  k1 },   // 15
    { 0,  0, -1,  2, -0.01098,   k1 },   // 16
    { 4,  0, -1,  0, +0.010674,  k1 },   // 17
    { 0,  0,  3,  0, +0.010034,  k1 },   // 18
    { 4,  0, -2,  0, +0.008548,  k1 },   // 19
    { 2,  1, -1,  0, -0.00791,   kE },   // 20
    { 2,  1,  0,  0, -0.006783,  kE },   // 21
    { 1,  1,  0,  0, +0.005,     kE },   // 22
    {-1,  0,  1,  0, +0.005162,  k1 },   // 23
    { 4,  0,  0,  0, +0.003862,  k1 },   // 24
    { 2, -1,  1,  0, +0.004049,  kE },   // 25
    { 2,  0,  2,  0, +0.003996,  k1 },   // 26
    { 2,  0, -3,  0, +0.003665,  k1 },   // 27
    { 0, -1,  2,  0, +0.002695,  kE },   // 28
    {-2,  0,  1, -2, +0.002602,  k1 },   // 29
    { 2, -1, -2,  0, +0.002396,  kE },   // 30
    { 1,  0,  1,  0, -0.002349,  k1 },   // 31
    { 2, -2,  0,  0, +0.002249,  kE2},   // 32
    { 0,  1,  2,  0, -0.002125,  kE },   // 33
    { 0,  2,  0,  0, -0.002079,  kE2},   // 34
    { 2, -2, -1,  0, +0.002059,  kE2},   // 35
    { 2,  0,  1, -2, -0.001773,  k1 },   // 36
    { 2,  0,  0,  2, -0.001595,  k1 },   // 37
    { 4, -1, -1,  0, +0.00122,   kE },   // 38
    { 0,  0,  2,  2, -0.00111,   k1 },   // 39
    {-3,  0,  1,  0, +0.000892,  k1 },   // 40
    { 2,  1,  1,  0, -0.000811,  kE },   // 41
    { 4, -1, -2,  0, +0.000761,  kE },   // 42
    {-2, -2,  1,  0, +0.000704,  kE2},   // 43
    { 2,  1, -2,  0, +0.000693,  kE },   // 44
    { 2, -1,  0, -2, +0.000598,  kE },   // 45
    { 4,  0,  1,  0, +0.00055,   k1 },   // 46
    { 0,  0,  4,  0, +0.000538,  k1 },   // 47
    { 4, -1,  0,  0, +0.000521,  kE },   // 48
    {-1,  0,  2,  0, +0.000486,  k1 },   // 49
    { 0, -2,  1,  0, +0.000717,  kE2},   // 50
};

// Latitude, sine terms, in the order of summation.
//     D   M   M'  F   coefficient  factor
const LunarTerm kLatitudeTerms[] = {
    { 0,  0,  0,  1, +5.12819,   k1 },   //  1
    { 0,  0,  1,  1, +0.280606,  k1 },   //  2
    { 0,  0,  1, -1, +0.277693,  k1 },   //  3
    { 2,  0,  0, -1, +0.173238,  k1 },   //  4
    { 2,  0, -1,  1, +0.055413,  k1 },   //  5
    { 2,  0, -1, -1, +0.046272,  k1 },   //  6
    { 2,  0,  0,  1, +0.032573,  k1 },   //  7
    { 0,  0,  2,  1, +0.017198,  k1 },   //  8
    { 2,  0,  1, -1, +0.009267,  k1 },   //  9
    { 0,  0,  2, -1, +0.008823,  k1 },   // 10
    { 2, -1,  0, -1, +0.008247,  kE },   // 11
    { 2,  0, -2, -1, +0.004323,  k1 },   // 12
    { 2,  0,  1,  1, +0.0042,    k1 },   // 13
    {-2, -1,  0,  1, +0.003372,  kE },   // 14
    { 2, -1, -1,  1, +0.002472,  kE },   // 15
    { 2, -1,  0,  1, +0.002222,  kE },   // 16
    { 2, -1, -1, -1, +0.002072,  kE },   // 17
    { 0, -1,  1,  1, +0.001877,  kE },   // 18
    { 4,  0, -1, -1, +0.001828,  k1 },   // 19
    { 0,  1,  0,  1, -0.001803,  kE },   // 20
    { 0,  0,  0,  3, -0.00175,   k1 },   // 21
    { 0, -1,  1, -1, +0.00157,   kE },   // 22
    { 1,  0,  0,  1, -0.001487,  k1 },   // 23
    { 0,  1,  1,  1, -0.001481,  kE },   // 24
    { 0, -1, -1,  1, +0.001417,  kE },   // 25
    { 0, -1,  0,  1, +0.00135,   kE },   // 26
    {-1,  0,  0,  1, +0.00133,   k1 },   // 27
    { 0,  0,  3,  1, +0.001106,  k1 },   // 28
    { 4,  0,  0, -1, +0.00102,   k1 },   // 29
    { 4,  0, -1,  1, +0.000833,  k1 },   // 30
    { 0,  0,  1, -3, +0.000781,  k1 },   // 31
    { 4,  0, -2,  1, +0.00067,   k1 },   // 32
    { 2,  0,  0, -3, +0.000606,  k1 },   // 33
    { 2,  0,  2, -1, +0.000597,  k1 },   // 34
    { 2, -1,  1, -1, +0.000492,  kE },   // 35
    {-2,  0,  2, -1, +0.00045,   k1 },   // 36
    { 0,  0,  3, -1, +0.000439,  k1 },   // 37
    { 2,  0,  2,  1, +0.000423,  k1 },   // 38
    { 2,  0, -3, -1, +0.000422,  k1 },   // 39
    { 2,  1, -1,  1, -0.000367,  kE },   // 40
    { 2,  1,  0,  1, -0.000353,  kE },   // 41
    { 4,  0,  0,  1, +0.000331,  k1 },   // 42
    { 2, -1,  1,  1, +0.000317,  kE },   // 43
    { 2, -2,  0, -1, +0.000306,  kE2},   // 44
    { 0,  0,  1,  3, -0.000283,  k1 },   // 45
};

// Parallax, cosine terms added to 0.950724 degrees, in the order of summation.
//     D   M   M'  F   coefficient  factor
const LunarTerm kParallaxTerms[] = {
    { 0,  0,  1,  0, +0.051818,  k1 },   //  1
    { 2,  0, -1,  0, +0.009531,  k1 },   //  2
    { 2,  0,  0,  0, +0.007843,  k1 },   //  3
    { 0,  0,  2,  0, +0.002824,  k1 },   //  4
    { 2,  0,  1,  0, +0.000857,  k1 },   //  5
    { 2, -1,  0,  0, +0.000533,  kE },   //  6
    { 2, -1, -1,  0, +0.000401,  kE },   //  7
    { 0, -1,  1,  0, +0.00032,   kE },   //  8
    { 1,  0,  0,  0, -0.000271,  k1 },   //  9
    { 0,  1,  1,  0, -0.000264,  kE },   // 10
    { 0,  0, -1,  2, -0.000198,  k1 },   // 11
    { 0,  0,  3,  0, +0.000173,  k1 },   // 12
    { 4,  0, -1,  0, +0.000167,  k1 },   // 13
    { 0,  1,  0,  0, -0.000111,  kE },   // 14
    { 4,  0, -2,  0, +0.000103,  k1 },   // 15
    {-2,  0,  2,  0, -0.000084,  k1 },   // 16
    { 2,  1,  0,  0, -0.000083,  kE },   // 17
    { 2,  0,  2,  0, +0.000079,  k1 },   // 18
    { 4,  0,  0,  0, +0.000072,  k1 },   // 19
    { 2, -1,  1,  0, +0.000064,  kE },   // 20
    { 2,  1, -1,  0, -0.000063,  kE },   // 21
    { 1,  1,  0,  0, +0.000041,  kE },   // 22
    { 0, -1,  2,  0, +0.000035,  kE },   // 23
    {-2,  0,  3,  0, -0.000033,  k1 },   // 24
    { 1,  0,  1,  0, -0.00003,   k1 },   // 25
    {-2,  0,  0,  2, -0.000029,  k1 },   // 26
    { 0,  1,  2,  0, -0.000029,  kE },   // 27
    { 2, -2,  0,  0, +0.000026,  kE2},   // 28
    {-2,  0,  1,  2, -0.000023,  k1 },   // 29
    { 4, -1, -1,  0, +0.000019,  kE },   // 30
};

// Degrees to radians, as the formulas write it (x * pi / 180).
double rad(double degrees) {
    return degrees * kPi / 180.0;
}

// Mean elements in radians and the eccentricity factors of one instant.
struct Elements {
    double D, M, Mp, F;
    double factor[3];   // 1, E, E squared
};

// Argument of a term, radians.
double term_argument(const LunarTerm& k, const Elements& el) {
    return k.a * el.D + k.b * el.M + k.c * el.Mp + k.d * el.F;
}

// Sum of coefficient * factor * sin(argument) over a table, degrees.
template <int N>
double sine_series(const LunarTerm (&terms)[N], const Elements& el) {
    double sum = 0.0;
    for (const LunarTerm& k : terms)
        sum += k.coefficient * el.factor[k.factor] * std::sin(term_argument(k, el));
    return sum;
}

// Sum of coefficient * factor * cos(argument) over a table, degrees.
template <int N>
double cosine_series(const LunarTerm (&terms)[N], const Elements& el) {
    double sum = 0.0;
    for (const LunarTerm& k : terms)
        sum += k.coefficient * el.factor[k.factor] * std::cos(term_argument(k, el));
    return sum;
}

static_assert(sizeof kLongitudeTerms / sizeof kLongitudeTerms[0] == 50);
static_assert(sizeof kLatitudeTerms / sizeof kLatitudeTerms[0] == 45);
static_assert(sizeof kParallaxTerms / sizeof kParallaxTerms[0] == 30);

}  // namespace

MoonPosition moon_position(double t_days) {
    double T = t_days / 36525.0;
    double T2 = T * T;

    // Mean elements, degrees.
    double Lp = 270.434164 + revolutions_to_degrees(t_days / 27.32158213) -
                (0.001133 - 0.0000019 * T) * T2;
    double M = 358.475833 + revolutions_to_degrees(t_days / 365.2596407) -
               (0.00015 + 0.0000033 * T) * T2;
    double Mp = 296.104608 + revolutions_to_degrees(t_days / 27.55455094) +
                (0.009192 + 0.0000144 * T) * T2;
    double D = 350.737486 + revolutions_to_degrees(t_days / 29.53058868) -
               (0.001436 - 0.0000019 * T) * T2;
    double F = 11.250889 + revolutions_to_degrees(t_days / 27.21222039) -
               (0.003211 + 0.0000003 * T) * T2;
    double node = 259.183275 - revolutions_to_degrees(t_days / 6798.363307) +
                  (0.002078 + 0.0000022 * T) * T2;

    // Additive long-period corrections, degrees.
    double s1 = std::sin(rad(51.2 + 20.2 * T));
    double s_node = std::sin(rad(node));
    double s2 = std::sin(rad(node + 275.05 - 2.3 * T));
    double V = 0.003964 * std::sin(rad(346.56 + (132.87 - 0.0091731 * T) * T));
    Lp += 0.000233 * s1 + V + 0.001964 * s_node;
    M -= 0.001778 * s1;
    Mp += 0.000817 * s1 + V + 0.002541 * s_node;
    D += 0.002011 * s1 + V + 0.001964 * s_node;
    F += V - 0.024691 * s_node - 0.004328 * s2;

    double E = 1.0 - 0.002495 * T - 0.00000752 * T2;
    Elements el;
    el.D = rad(D);
    el.M = rad(M);
    el.Mp = rad(Mp);
    el.F = rad(F);
    el.factor[k1] = 1.0;
    el.factor[kE] = E;
    el.factor[kE2] = E * E;
    double Lp_rad = rad(Lp);
    double node_rad = rad(node);

    MoonPosition p;
    double lambda = sine_series(kLongitudeTerms, el) * kPi / 180.0 + Lp_rad;
    reduce_range(lambda, kTwoPi);
    p.longitude_rad = lambda;

    double B = sine_series(kLatitudeTerms, el);
    p.latitude_rad = B * kPi / 180.0 *
                     (1.0 - 0.0004664 * std::cos(node_rad) -
                      0.0000754 * std::cos(rad(node + 275.05 - 2.3 * T)));

    double P = 0.950724 + cosine_series(kParallaxTerms, el);
    p.parallax_rad = P * kPi / 180.0;
    return p;
}
