// The Moon's periodic sums and the nutation sums give the same bits as the
// tables summed the plain way, one sin or cos of its own argument per term:
// shared arguments, sincos and the multiples left out change nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "astro/lunar_terms.h"
#include "astro/moon.h"
#include "astro/nutation_terms.h"
#include "astro/sun.h"

// The plain sums below are written operation by operation, like the library.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace {

// Checks the library's lunar and nutation series bit for bit against reference sums. The two plain
// functions rebuild each sum from the library's own coefficient tables, so a test measures how the
// terms are evaluated and not whether the coefficients are right. Each test draws its inputs from
// a generator with a fixed seed, so a failure repeats on the next run, and counts the inputs whose
// results differ. Results are compared as integers through bits(), which tells 0.0 from -0.0 where
// == on doubles would not.
uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

// The three lunar sums, degrees, term by term in table order.
LunarSeries plain_lunar_series(const LunarElements& e) {
    // k.factor picks the power of E that scales a term: index 0 leaves it alone, 1 multiplies by E
    // and 2 by E squared. With E = 0.99 the three scales are 1, 0.99 and about 0.9801.
    const double factor[3] = {1.0, e.E, e.E * e.E};
    auto argument = [&e](const LunarTerm& k) {
        return k.a * e.D_rad + k.b * e.M_rad + k.c * e.Mp_rad + k.d * e.F_rad;
    };
    LunarSeries s;
    s.longitude_deg = 0.0;
    // The products group from left to right and the terms are added in table order. Both must stay
    // so, because regrouping or reordering rounds differently and changes the last bits.
    for (const LunarTerm& k : kLunarLongitudeTerms)
        s.longitude_deg += k.coefficient * factor[k.factor] * std::sin(argument(k));
    s.latitude_deg = 0.0;
    for (const LunarTerm& k : kLunarLatitudeTerms)
        s.latitude_deg += k.coefficient * factor[k.factor] * std::sin(argument(k));
    s.parallax_deg = 0.0;
    // The parallax sum takes cosines of the same kind of argument, so reversing the sign of an
    // argument leaves its term unchanged, while a sine term changes sign.
    for (const LunarTerm& k : kLunarParallaxTerms)
        s.parallax_deg += k.coefficient * factor[k.factor] * std::cos(argument(k));
    return s;
}

// The two nutation sums, arcseconds, term by term in table order.
NutationSums plain_nutation_sums(const NutationArguments& a, double T) {
    auto argument = [&a](const NutationTerm& k) {
        return k.l * a.L_rad + k.lp * a.Lp_rad + k.m * a.M_rad + k.mp * a.Mp_rad +
               k.node * a.node_rad;
    };
    NutationSums s;
    s.longitude_arcsec = 0.0;
    // The coefficient is linear in T and is formed before it is multiplied by the sine.
    // Multiplying c0 and c1 * T out separately would round differently.
    for (const NutationTerm& k : kNutationLongitudeTerms)
        s.longitude_arcsec += (k.c0 + k.c1 * T) * std::sin(argument(k));
    s.obliquity_arcsec = 0.0;
    for (const NutationTerm& k : kNutationObliquityTerms)
        s.obliquity_arcsec += (k.c0 + k.c1 * T) * std::cos(argument(k));
    return s;
}

// Element values that make arguments come out zero or exactly opposite: signed
// zeros, a value, its negation, double and half of it.
std::vector<double> awkward_values(double x) { return {0.0, -0.0, x, -x, 2.0 * x, 0.5 * x}; }

TEST(LunarSeries, SameBitsAsThePlainSums) {
    std::mt19937_64 rng(1994);
    std::uniform_real_distribution<double> angle(-7.0, 13.0);   // radians, as moon_position makes them
    std::uniform_real_distribution<double> wide(-200.0, 200.0);
    std::uniform_real_distribution<double> factor(0.99, 1.01);
    std::vector<LunarElements> cases;
    for (int i = 0; i < 40000; ++i) {
        // Every fourth case, 10000 of the 40000, comes from the wide range, where arguments span
        // many turns. Both distributions have the same type, so the reference can bind to either.
        auto& a = i % 4 == 3 ? wide : angle;
        // Braces evaluate their elements from left to right, so the draws go to D, M, M', F and E
        // in that fixed order and the seed fully determines the cases.
        cases.push_back({a(rng), a(rng), a(rng), a(rng), factor(rng)});
    }
    for (double x : {0.7390851332151607, 3.0, 11.5}) {
        // Taking all combinations of the six values gives 6^4 = 1296 cases for each x, 3888 in
        // all. Among them D = x with M' = -x makes an argument such as D + M' cancel to exactly
        // zero.
        std::vector<double> v = awkward_values(x);
        for (double D : v)
            for (double M : v)
                for (double Mp : v)
                    for (double F : v) cases.push_back({D, M, Mp, F, 1.0 - 1e-4 * x});
    }
    int differing = 0;
    for (const LunarElements& e : cases) {
        LunarSeries got = lunar_series(e);
        LunarSeries want = plain_lunar_series(e);
        // The fourth comparison holds the parallax-only function to the same reference sum, so it
        // must agree with the parallax from lunar_series as well.
        bool same = bits(got.longitude_deg) == bits(want.longitude_deg) &&
                    bits(got.latitude_deg) == bits(want.latitude_deg) &&
                    bits(got.parallax_deg) == bits(want.parallax_deg) &&
                    bits(lunar_parallax_series(e)) == bits(want.parallax_deg);
        // The counter rises only on a mismatch, because && stops before it when the bits agree.
        // The first five are printed, in hexadecimal floating point so that no bit is lost, and
        // the rest are only counted.
        if (!same && ++differing <= 5)
            ADD_FAILURE() << std::hexfloat << "D " << e.D_rad << " M " << e.M_rad << " M' "
                          << e.Mp_rad << " F " << e.F_rad << " E " << e.E << ": "
                          << got.longitude_deg << " " << got.latitude_deg << " "
                          << got.parallax_deg << " instead of " << want.longitude_deg << " "
                          << want.latitude_deg << " " << want.parallax_deg;
    }
    EXPECT_EQ(differing, 0) << "of " << cases.size() << " element sets";
}

TEST(MoonParallax, SameBitsAsTheWholePosition) {
    std::mt19937_64 rng(1995);
    std::uniform_real_distribution<double> day(-36525.0, 73050.0);   // 1800 to 2100
    int differing = 0;
    for (int i = 0; i < 20000; ++i) {
        const double t = day(rng);
        // The parallax computed alone must be the very double that the full position carries, so a
        // caller can swap one call for the other without any change in its results.
        if (bits(moon_parallax(t)) != bits(moon_position(t).parallax_rad) && ++differing <= 5)
            ADD_FAILURE() << std::hexfloat << "t " << t;
    }
    EXPECT_EQ(differing, 0);
}

TEST(NutationSums, SameBitsAsThePlainSums) {
    std::mt19937_64 rng(1900);
    std::uniform_real_distribution<double> angle(-7.0, 13.0);
    std::uniform_real_distribution<double> wide(-200.0, 200.0);
    std::uniform_real_distribution<double> centuries(-1.0, 2.0);
    struct Case {
        NutationArguments a;
        double T;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 100000; ++i) {
        auto& a = i % 4 == 3 ? wide : angle;
        // The inner braces take L, L', M, M' and the node in this order, and T is drawn last.
        cases.push_back({{a(rng), a(rng), a(rng), a(rng), a(rng)}, centuries(rng)});
    }
    for (double x : {0.7390851332151607, 5.25}) {
        std::vector<double> v = awkward_values(x);
        for (double L : v)
            for (double Lp : v)
                for (double M : v)
                    for (double Mp : v)
                        for (double node : v)
                            for (double T : {0.0, -0.0, 0.94})
                                cases.push_back({{L, Lp, M, Mp, node}, T});
    }
    int differing = 0;
    for (const Case& c : cases) {
        NutationSums got = nutation_sums(c.a, c.T);
        NutationSums want = plain_nutation_sums(c.a, c.T);
        bool same = bits(got.longitude_arcsec) == bits(want.longitude_arcsec) &&
                    bits(got.obliquity_arcsec) == bits(want.obliquity_arcsec);
        if (!same && ++differing <= 5)
            ADD_FAILURE() << std::hexfloat << "L " << c.a.L_rad << " L' " << c.a.Lp_rad
                          << " M " << c.a.M_rad << " M' " << c.a.Mp_rad << " Om "
                          << c.a.node_rad << " T " << c.T << ": " << got.longitude_arcsec
                          << " " << got.obliquity_arcsec << " instead of "
                          << want.longitude_arcsec << " " << want.obliquity_arcsec;
    }
    EXPECT_EQ(differing, 0) << "of " << cases.size() << " argument sets";
}

}  // namespace
