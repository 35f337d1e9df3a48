#include "astro/moon.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "astro/lunar_terms.h"
#include "astro/timecalc.h"

namespace {

// Degrees to radians, as the formulas write it (x * pi / 180).
double rad(double degrees) {
    return degrees * kPi / 180.0;
}

// Mean elements in radians and the eccentricity factors of one instant.
struct Elements {
    double D, M, Mp, F;
    double factor[3];   // 1, E, E squared
};

constexpr int kLongitudeRows = sizeof kLunarLongitudeTerms / sizeof kLunarLongitudeTerms[0];
constexpr int kLatitudeRows = sizeof kLunarLatitudeTerms / sizeof kLunarLatitudeTerms[0];
constexpr int kParallaxRows = sizeof kLunarParallaxTerms / sizeof kLunarParallaxTerms[0];
static_assert(kLongitudeRows == 50 && kLatitudeRows == 45 && kParallaxRows == 30);

// Adds the multiple m of an element to a partial argument. Zero multiples are
// left out: a D + b M + c M' + d F summed in that order then differs from the
// full sum at most in the sign of an argument that comes out zero, and such a
// term adds nothing either way (sin(-0) = -0, cos(-0) = 1, and a series sum,
// begun at +0.0, is never -0).
template <int m>
inline void add_multiple(double& x, bool& started, double element) {
    if constexpr (m != 0) {
        if (started) {
            x = x + m * element;
        } else {
            x = m * element;
            started = true;
        }
    }
}

// Argument of a term, radians: a D + b M + c M' + d F in that order.
template <int a, int b, int c, int d>
inline double term_argument(const Elements& el) {
    static_assert(a != 0 || b != 0 || c != 0 || d != 0);
    double x = 0.0;
    bool started = false;
    add_multiple<a>(x, started, el.D);
    add_multiple<b>(x, started, el.M);
    add_multiple<c>(x, started, el.Mp);
    add_multiple<d>(x, started, el.F);
    return x;
}

// Which parallax rows take their cosine from a longitude row's argument.
struct SharedArguments {
    int longitude_row[kParallaxRows];   // the longitude row, or -1 for an argument of its own
    bool cosine_wanted[kLongitudeRows];
};

// A longitude row with the same multiples as the parallax row p, or all of them
// negated (the argument then comes out exactly negated, or zero either way, and
// cos is even); -1 if none.
constexpr int longitude_row_of(const LunarTerm& p) {
    for (int i = 0; i < kLongitudeRows; ++i) {
        const LunarTerm& k = kLunarLongitudeTerms[i];
        if (k.a == p.a && k.b == p.b && k.c == p.c && k.d == p.d) return i;
        if (k.a == -p.a && k.b == -p.b && k.c == -p.c && k.d == -p.d) return i;
    }
    return -1;
}

constexpr SharedArguments share_arguments() {
    SharedArguments s{};
    for (int j = 0; j < kParallaxRows; ++j) {
        s.longitude_row[j] = longitude_row_of(kLunarParallaxTerms[j]);
        if (s.longitude_row[j] >= 0) s.cosine_wanted[s.longitude_row[j]] = true;
    }
    return s;
}

constexpr SharedArguments kShared = share_arguments();

// coefficient * factor of a term (a factor of 1 leaves the coefficient as it is).
template <LunarFactor f>
inline double weight(double coefficient, const Elements& el) {
    if constexpr (f == k1)
        return coefficient;
    else
        return coefficient * el.factor[f];
}

// Adds longitude row I to the sum and keeps the cosine of its argument where
// the parallax shares it. sin and cos side by side become one sincos call,
// the same bits as both.
template <int I>
inline void longitude_row(const Elements& el, double& sum, double* cos_arg) {
    constexpr LunarTerm k = kLunarLongitudeTerms[I];
    double x = term_argument<k.a, k.b, k.c, k.d>(el);
    double s = std::sin(x);
    if constexpr (kShared.cosine_wanted[I]) cos_arg[I] = std::cos(x);
    sum += weight<k.factor>(k.coefficient, el) * s;
}

// Adds latitude row I to the sum.
template <int I>
inline void latitude_row(const Elements& el, double& sum) {
    constexpr LunarTerm k = kLunarLatitudeTerms[I];
    sum += weight<k.factor>(k.coefficient, el) * std::sin(term_argument<k.a, k.b, k.c, k.d>(el));
}

// Adds parallax row J to the sum, with the cosine of the longitude row it shares if any.
template <int J>
inline void parallax_row(const Elements& el, const double* longitude_cos, double& sum) {
    constexpr LunarTerm k = kLunarParallaxTerms[J];
    constexpr int row = kShared.longitude_row[J];
    double c;
    if constexpr (row >= 0)
        c = longitude_cos[row];
    else
        c = std::cos(term_argument<k.a, k.b, k.c, k.d>(el));
    sum += weight<k.factor>(k.coefficient, el) * c;
}

template <std::size_t... I>
double longitude_series(const Elements& el, double* cos_arg, std::index_sequence<I...>) {
    double sum = 0.0;
    (longitude_row<I>(el, sum, cos_arg), ...);
    return sum;
}

template <std::size_t... I>
double latitude_series(const Elements& el, std::index_sequence<I...>) {
    double sum = 0.0;
    (latitude_row<I>(el, sum), ...);
    return sum;
}

template <std::size_t... J>
double parallax_series(const Elements& el, const double* longitude_cos,
                       std::index_sequence<J...>) {
    double sum = 0.0;
    (parallax_row<J>(el, longitude_cos, sum), ...);
    return sum;
}

// Adds parallax row J to the sum, the cosine of its own argument.
template <int J>
inline void parallax_row_alone(const Elements& el, double& sum) {
    constexpr LunarTerm k = kLunarParallaxTerms[J];
    sum += weight<k.factor>(k.coefficient, el) * std::cos(term_argument<k.a, k.b, k.c, k.d>(el));
}

template <std::size_t... J>
double parallax_series_alone(const Elements& el, std::index_sequence<J...>) {
    double sum = 0.0;
    (parallax_row_alone<J>(el, sum), ...);
    return sum;
}

Elements series_elements(const LunarElements& elements) {
    Elements el;
    el.D = elements.D_rad;
    el.M = elements.M_rad;
    el.Mp = elements.Mp_rad;
    el.F = elements.F_rad;
    el.factor[k1] = 1.0;
    el.factor[kE] = elements.E;
    el.factor[kE2] = elements.E * elements.E;
    return el;
}

// The mean elements of one instant with what moon_position adds to the sums.
struct MeanElements {
    double T;
    double node_deg;
    double Lp_rad, node_rad;
    LunarElements series;
};

MeanElements mean_elements(double t_days) {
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

    MeanElements m;
    m.T = T;
    m.node_deg = node;
    m.series.D_rad = rad(D);
    m.series.M_rad = rad(M);
    m.series.Mp_rad = rad(Mp);
    m.series.F_rad = rad(F);
    m.series.E = 1.0 - 0.002495 * T - 0.00000752 * T2;
    m.Lp_rad = rad(Lp);
    m.node_rad = rad(node);
    return m;
}

// Horizontal parallax, radians, from the parallax sum.
double parallax_of(double parallax_deg) {
    double P = 0.950724 + parallax_deg;
    return P * kPi / 180.0;
}

}  // namespace

LunarSeries lunar_series(const LunarElements& elements) {
    Elements el = series_elements(elements);
    double longitude_cos[kLongitudeRows];
    LunarSeries s;
    s.longitude_deg =
        longitude_series(el, longitude_cos, std::make_index_sequence<kLongitudeRows>());
    s.latitude_deg = latitude_series(el, std::make_index_sequence<kLatitudeRows>());
    s.parallax_deg =
        parallax_series(el, longitude_cos, std::make_index_sequence<kParallaxRows>());
    return s;
}

double lunar_parallax_series(const LunarElements& elements) {
    return parallax_series_alone(series_elements(elements),
                                 std::make_index_sequence<kParallaxRows>());
}

MoonPosition moon_position(double t_days) {
    MeanElements m = mean_elements(t_days);
    LunarSeries sums = lunar_series(m.series);

    MoonPosition p;
    double lambda = sums.longitude_deg * kPi / 180.0 + m.Lp_rad;
    reduce_range(lambda, kTwoPi);
    p.longitude_rad = lambda;

    double B = sums.latitude_deg;
    p.latitude_rad = B * kPi / 180.0 *
                     (1.0 - 0.0004664 * std::cos(m.node_rad) -
                      0.0000754 * std::cos(rad(m.node_deg + 275.05 - 2.3 * m.T)));

    p.parallax_rad = parallax_of(sums.parallax_deg);
    return p;
}

double moon_parallax(double t_days) {
    return parallax_of(lunar_parallax_series(mean_elements(t_days).series));
}
