// The Sun's longitude, nutation, obliquity, the equatorial conversion and the
// Moon's position at dates whose values are known.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/timecalc.h"

namespace {

// Checks the Sun, nutation, obliquity, coordinate conversion and Moon functions against reference
// values, geometric identities and range limits. Dates become day numbers through day_number, the
// functions return angles in radians, and the two constants here turn those into degrees or
// arcseconds for comparison. Some tests call a function again after another date has come between
// and demand exactly equal results, so a remembered value must not leak from one date to another.
constexpr double kDeg = 180.0 / kPi;
constexpr double kArcsec = kDeg * 3600.0;

// Both instants are on the same day count: this one is 34504.5, which is 2020.5 days before
// kJ2000.
const double kJune21 = day_number(6, 21.0, 1994);   // 0h UT
const double kJ2000 = 36525.0;                     // 2000 January 1.5

TEST(SunPosition, AtCheckDates) {
    EXPECT_NEAR(sun_position(kJune21) * kDeg, 89.4, 0.05);
    EXPECT_NEAR(sun_position(kJ2000) * kDeg, 280.37, 0.05);
    // 1992 October 13.0: 199.90988 degrees by the short theory without the
    // periodic corrections (Meeus); those corrections are a few thousandths.
    EXPECT_NEAR(sun_position(day_number(10, 13.0, 1992)) * kDeg, 199.9099, 0.01);
}

TEST(SunPosition, StaysInRangeAndAdvancesAboutADegreeADay) {
    double previous = sun_position(day_number(1, 1.0, 1994));
    // The 400 days are more than one full turn, so the longitude is certain to pass from just
    // under 360 degrees back to 0 during the walk.
    for (int day = 1; day <= 400; ++day) {
        double lambda = sun_position(day_number(1, 1.0, 1994) + day);
        ASSERT_GE(lambda, 0.0);
        ASSERT_LT(lambda, kTwoPi);
        double step = lambda - previous;
        // A step across the wrap comes out negative: from 359.5 to 0.5 degrees it is -359, and
        // adding a turn gives the true 1 degree.
        if (step < 0) step += kTwoPi;
        EXPECT_GT(step * kDeg, 0.95) << day;
        EXPECT_LT(step * kDeg, 1.02) << day;
        previous = lambda;
    }
}

// Mean anomaly of a true anomaly, by the inverse of the half-angle relation.
double mean_anomaly_of(double v, double e) {
    double E = 2.0 * std::atan(std::sqrt((1.0 - e) / (1.0 + e)) * std::tan(v / 2.0));
    // Going from E to the mean anomaly is direct, whereas the solver must find E from M. This
    // makes an independent check of its result.
    return E - e * std::sin(E);
}

TEST(KeplerSolve, SolvesKeplersEquation) {
    // The true anomaly is expected between -pi and pi, so for a mean anomaly of 4.0 the answer
    // near 3.98 appears as about -2.30.
    EXPECT_NEAR(kepler_solve(4.0, 0.0167), 3.98 - kTwoPi, 0.01);
    struct Case {
        double m, e;
    };
    // The cases include zero, a negative anomaly, one of more than three turns (20.0), a larger
    // eccentricity and a circle, where the true anomaly equals the mean one apart from whole
    // turns.
    const Case cases[] = {{4.0, 0.0167}, {0.0, 0.0167}, {0.5, 0.0167}, {3.0, 0.0167},
                          {-1.0, 0.0167}, {20.0, 0.0167}, {1.0, 0.2}, {5.5, 0.0}};
    for (const Case& c : cases) {
        double v = kepler_solve(c.m, c.e);
        EXPECT_GT(v, -kPi) << c.m;
        EXPECT_LT(v, kPi) << c.m;
        double back = mean_anomaly_of(v, c.e) - c.m;
        // The solver drops whole turns, so the difference may be a multiple of 2 pi. For m = 20.0
        // it is about -18.85, which rounds to -3 turns and leaves nearly 0.
        back -= kTwoPi * std::round(back / kTwoPi);
        EXPECT_NEAR(back, 0.0, 2e-6) << c.m << " e " << c.e;
    }
}

TEST(Nutation, AtCheckDates) {
    Nutation june = nutation(kJune21);
    EXPECT_NEAR(june.longitude_rad * kArcsec, 13.6, 0.1);
    EXPECT_NEAR(june.obliquity_rad * kArcsec, -6.2, 0.1);
    Nutation j2000 = nutation(kJ2000);
    EXPECT_NEAR(j2000.longitude_rad * kArcsec, -14.0, 0.1);
    EXPECT_NEAR(j2000.obliquity_rad * kArcsec, -5.8, 0.1);
}

TEST(Nutation, RememberedValuesDoNotChangeResults) {
    Nutation first = nutation(kJune21);
    Nutation again = nutation(kJune21);
    // A different instant in between makes the next call for kJune21 fail if it simply returns the
    // latest remembered value.
    Nutation other = nutation(kJune21 + 10.0);
    Nutation after = nutation(kJune21);
    EXPECT_EQ(first.longitude_rad, again.longitude_rad);
    EXPECT_EQ(first.obliquity_rad, after.obliquity_rad);
    EXPECT_EQ(first.longitude_rad, after.longitude_rad);
    EXPECT_NE(first.longitude_rad, other.longitude_rad);

    double eps = mean_obliquity(kJune21);
    // The result is not needed; the call only puts another date between the two that are compared.
    mean_obliquity(kJ2000);
    EXPECT_EQ(mean_obliquity(kJune21), eps);

    Equatorial q1 = ecliptic_to_equatorial(kJune21, 1.0, 0.1);
    ecliptic_to_equatorial(kJ2000, 1.0, 0.1);
    Equatorial q2 = ecliptic_to_equatorial(kJune21, 1.0, 0.1);
    EXPECT_EQ(q1.right_ascension_rad, q2.right_ascension_rad);
    EXPECT_EQ(q1.declination_rad, q2.declination_rad);
}

TEST(MeanObliquity, IsAbout23Degrees26Minutes) {
    EXPECT_NEAR(mean_obliquity(kJune21) * kDeg, 23.4400, 0.0003);
    EXPECT_NEAR(mean_obliquity(kJ2000) * kDeg, 23.4393, 0.0003);
}

TEST(EclipticToEquatorial, AxesAndTheSolstice) {
    // Longitude 0 lies on both the ecliptic and the equator, so the result is zero whatever the
    // obliquity. A right ascension just below 2 pi would fail here.
    Equatorial zero = ecliptic_to_equatorial(kJune21, 0.0, 0.0);
    EXPECT_NEAR(zero.right_ascension_rad, 0.0, 1e-12);
    EXPECT_NEAR(zero.declination_rad, 0.0, 1e-12);
    Equatorial half = ecliptic_to_equatorial(kJune21, kPi, 0.0);
    EXPECT_NEAR(half.right_ascension_rad, kPi, 1e-12);
    EXPECT_NEAR(half.declination_rad, 0.0, 1e-12);
    // At 90 degrees of longitude the declination is the true obliquity.
    double eps = mean_obliquity(kJune21) + nutation(kJune21).obliquity_rad;
    Equatorial quarter = ecliptic_to_equatorial(kJune21, kPi / 2.0, 0.0);
    EXPECT_NEAR(quarter.right_ascension_rad, kPi / 2.0, 1e-9);
    EXPECT_NEAR(quarter.declination_rad, eps, 1e-12);
    // The ecliptic pole is the point at right ascension 18 h, declination 90 - eps.
    Equatorial pole = ecliptic_to_equatorial(kJune21, 0.0, kPi / 2.0);
    EXPECT_NEAR(pole.declination_rad, kPi / 2.0 - eps, 1e-9);
    // The rounded kPi / 2 has a cosine of about 6e-17 instead of 0. The right ascension so close
    // to the pole is only required to be finite.
    EXPECT_TRUE(std::isfinite(pole.right_ascension_rad));
}

TEST(EclipticToEquatorial, SunAtTheJune1994Solstice) {
    double lambda = sun_position(kJune21) + nutation(kJune21).longitude_rad -
                    20.4 / kArcsec;
    Equatorial q = ecliptic_to_equatorial(kJune21, lambda, 0.0);
    // Dividing degrees by 15 gives hours. The Sun is about 0.6 degrees short of longitude 90,
    // which puts it roughly 0.04 h before 6 h.
    EXPECT_NEAR(q.right_ascension_rad * kDeg / 15.0, 5.96, 0.01);
    EXPECT_NEAR(q.declination_rad * kDeg, 23.4, 0.05);
}

TEST(MoonPosition, AtCheckDates) {
    struct Case {
        double t;
        double longitude_deg, latitude_deg, parallax_deg, tolerance_deg;
    };
    const Case cases[] = {
        {kJ2000, 223.3, 5.17, 0.908, 0.05},
        {kJune21, 235.37, 0.18, 1.007, 0.05},
        // 1992 April 12, 0h: 133.162655, -3.229126, 0.991990 (Meeus).
        {day_number(4, 12.0, 1992), 133.1627, -3.2291, 0.99199, 0.01},
    };
    for (const Case& c : cases) {
        MoonPosition m = moon_position(c.t);
        EXPECT_NEAR(m.longitude_rad * kDeg, c.longitude_deg, c.tolerance_deg) << c.t;
        EXPECT_NEAR(m.latitude_rad * kDeg, c.latitude_deg, c.tolerance_deg) << c.t;
        // The parallax stays near one degree and varies little, so it gets a tenth of the angle
        // tolerance: 0.005 degrees where the longitude is allowed 0.05.
        EXPECT_NEAR(m.parallax_rad * kDeg, c.parallax_deg, c.tolerance_deg / 10.0) << c.t;
    }
}

TEST(MoonPosition, StaysWithinItsRangesThrough1994) {
    double jan1 = day_number(1, 1.0, 1994);
    // The starting values lie outside the range of parallaxes in radians, so the first sample
    // replaces both.
    double low = 1.0, high = 0.0;
    // Steps of 0.125 day, three hours, are exact in binary, so t gathers no rounding error over
    // the 370 days.
    for (double t = jan1 - 2.0; t < jan1 + 368.0; t += 0.125) {
        MoonPosition m = moon_position(t);
        ASSERT_GE(m.longitude_rad, 0.0);
        ASSERT_LT(m.longitude_rad, kTwoPi);
        ASSERT_LT(std::fabs(m.latitude_rad * kDeg), 5.4);
        low = std::fmin(low, m.parallax_rad);
        high = std::fmax(high, m.parallax_rad);
    }
    // The outer limits correspond to about 0.894 and 1.037 degrees. The two checks after them
    // require the extremes to be approached, so a parallax that hardly varied would not pass.
    EXPECT_GT(low, 0.0156);
    EXPECT_LT(high, 0.0181);
    EXPECT_LT(low, 0.0160);    // the year reaches near apogee
    EXPECT_GT(high, 0.0175);   // and near perigee
}

}  // namespace
