// Moving DDMM coordinates by minutes of arc and by miles.
#include <gtest/gtest.h>

#include "places/offset.h"

TEST(OffsetCoordinate, RoundsBorrowsAndCarries) {
    struct Case {
        int16_t ddmm;
        int sign;
        double minutes;
        int16_t want;
    };
    const Case cases[] = {
        {4005, +1, 10 * 0.86887, 4014},   // 10 miles north
        {4005, -1, 10 * 0.86887, 3956},   // 10 miles south: borrow
        {4005, +1, 100 * 0.86887, 4132},  // 100 miles north: a whole degree and 27'
        {4050, +1, 15.0, 4105},           // carry
        {4059, +1, 1.0, 4100},
        {4000, -1, 1.0, 3959},
        {4030, -1, 30.0, 4000},           // no borrow when the minutes suffice
        {4030, -1, 31.0, 3959},
        {4010, -1, 130.0, 3800},          // two degrees off, then 10' from 10'
        {4010, +1, 0.0, 4010},
        {4010, +1, 0.49, 4010},
        {4010, +1, 0.5, 4011},            // halves up
        {4010, -1, 0.5, 4009},
        {4010, +1, 59.5, 4110},           // 60 rounds up past a degree
        {7710, -1, 11.4, 7659},           // east
        {7710, +1, 11.4, 7721},           // west
    };
    for (const Case& c : cases)
        EXPECT_EQ(offset_coordinate(c.ddmm, c.sign, c.minutes), c.want)
            << c.ddmm << " " << c.sign << " " << c.minutes;
}

TEST(OffsetByMiles, WorkedExampleBothDirectionsAndSigns) {
    struct Case {
        int ns_sign;
        double miles_ns;
        int ew_sign;
        double miles_ew;
        int16_t want_lat, want_lon;
    };
    const Case cases[] = {
        {+1, 10, -1, 10, 4014, 7659},   // 10 N, 10 E at 40 14': 11.4' of longitude
        {+1, 10, +1, 10, 4014, 7721},
        {-1, 10, -1, 0, 3956, 7710},
        {+1, 100, -1, 0, 4132, 7710},
        {+1, 0, +1, 0, 4005, 7710},     // no distance: the same place
        {-1, 10, +1, 10, 3956, 7721},   // cos of 39 56' gives 11.35', 11
    };
    for (const Case& c : cases) {
        const MilesOffset got = offset_by_miles(4005, 7710, c.ns_sign, c.miles_ns, c.ew_sign, c.miles_ew);
        EXPECT_EQ(got.latitude_ddmm, c.want_lat) << c.ns_sign * c.miles_ns << " " << c.ew_sign * c.miles_ew;
        EXPECT_EQ(got.longitude_ddmm, c.want_lon) << c.ns_sign * c.miles_ns << " " << c.ew_sign * c.miles_ew;
    }
    // The cosine is that of the new latitude: 300 miles north of 40 05' is
    // 44 26', where 20 miles are 24.3' (23 at the old latitude).
    const MilesOffset far = offset_by_miles(4005, 7710, +1, 300, +1, 20);
    EXPECT_EQ(far.latitude_ddmm, 4426);
    EXPECT_EQ(far.longitude_ddmm, 7734);
}
