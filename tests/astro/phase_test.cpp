// The Moon's phase percentage and closeness index.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astro/moon.h"
#include "astro/phase.h"
#include "astro/timecalc.h"

namespace {

TEST(MoonIllumination, AtCheckInstants) {
    struct Case {
        int month;
        double day;
        int year;
        double expected, tolerance;
    };
    const Case cases[] = {
        {7, 8.6, 1994, 3.0, 0.5},     // seven hours before new Moon
        {7, 22.6, 1994, 97.0, 0.5},   // six hours before full Moon
        {6, 21.0, 1994, 81.0, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(moon_illumination_percent(day_number(c.month, c.day, c.year)), c.expected,
                    c.tolerance)
            << c.month << "/" << c.day;
}

TEST(MoonIllumination, StaysWithinZeroAndHundredAndTracksElongation) {
    double jan1 = day_number(1, 1.0, 1994);
    float low = 100.0f, high = 0.0f;
    for (double t = jan1; t < jan1 + 366.0; t += 1.0 / 24.0) {
        float p = moon_illumination_percent(t);
        ASSERT_GE(p, 0.0f);
        ASSERT_LE(p, 100.0f);
        low = std::fmin(low, p);
        high = std::fmax(high, p);
    }
    EXPECT_LT(low, 2.0f);
    EXPECT_GT(high, 98.0f);
    // A quarter Moon is 50: 1994 July 16, 1:12 UT was first quarter.
    EXPECT_NEAR(moon_illumination_percent(day_number(7, 16.05, 1994)), 50.0, 1.0);
}

// Illuminations are remembered for recent instants: asking again, in another
// order and after more instants than are remembered, gives the same values.
TEST(MoonIllumination, RememberedValuesDoNotChangeResults) {
    double june21 = day_number(6, 21.0, 1994) - 0.4;
    std::vector<float> first;
    for (int i = 0; i < 24; ++i) first.push_back(moon_illumination_percent(june21 + i));
    for (int i = 1; i < 24; ++i) EXPECT_NE(first[i], first[i - 1]) << i;
    for (int round = 0; round < 2; ++round) {
        for (int i = 23; i >= 0; --i)
            EXPECT_EQ(moon_illumination_percent(june21 + i), first[i]) << i;
        for (int i = 0; i < 24; i += 3)
            EXPECT_EQ(moon_illumination_percent(june21 + i), first[i]) << i;
    }
}

TEST(Closeness, OfParallaxes) {
    double june21 = day_number(6, 21.0, 1994);
    EXPECT_NEAR(closeness_index(static_cast<float>(moon_position(june21).parallax_rad)), 0.86, 0.01);
    EXPECT_NEAR(closeness_index(static_cast<float>(moon_position(36525.0).parallax_rad)), 0.11, 0.01);
    EXPECT_NEAR(closeness_index(0.0156f + 0.0023f), 1.0, 1e-5);
    // The float parallax is not exactly 0.0156; the subtraction is done in double.
    float zero = closeness_index(0.0156f);
    EXPECT_NE(zero, 0.0f);
    EXPECT_NEAR(zero, 0.0, 1e-5);
}

}  // namespace
