// Sidereal rise and set, the horizon cases and the iterating searches.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "astro/events.h"
#include "astro/riseset.h"
#include "astro/timecalc.h"

static void PrintTo(AllDay state, std::ostream* os) {
    *os << (state == AllDay::up ? "up" : state == AllDay::down ? "down" : "crosses");
}

namespace {

constexpr double kRad = kPi / 180.0;

struct CountBlinks : WorkingBlink {
    int count = 0;
    void blink() override { ++count; }
};
CountBlinks blinks;
AstroContext astro_context = {};

// The context for the example place on a local day of 1994, daylight time.
void set_context(Body body, int month, int day, double latitude_deg = 40.0 + 16.0 / 60.0) {
    AstroContext& cx = astro_context;
    cx.latitude_rad = latitude_deg * kRad;
    cx.east_longitude_rad = -(76.0 + 53.0 / 60.0) * kRad;
    cx.zone_hours = 4.0;
    cx.day_base = day_number(month, day, 1994) - 0.4 + 1.0;   // 14:24 UT of that date
    cx.body = body;
    cx.rise_hour = -99.0;
    cx.set_hour = -99.0;
    cx.working = &blinks;
}

class RiseSet : public ::testing::Test {
protected:
    void SetUp() override { blinks.count = 0; }
};

TEST(RiseSetSidereal, HorizonCases) {
    struct Case {
        double ra_deg, dec_deg, lat_deg, depression_rad;
        int expected_case;
    };
    const Case cases[] = {
        {0.0, 60.0, 40.0, 0.0145, -1},    // circumpolar
        {0.0, -60.0, 40.0, 0.0145, 1},    // never rises
        {0.0, 20.0, 90.0, 0.0145, 2},     // at the pole
        {0.0, 90.0, 40.0, 0.0145, 2},     // body at the celestial pole
        {0.0, 20.0, 40.0, 0.0145, 0},
        {0.0, -24.3, 66.0, 0.0145, 0},    // still rises: the lowered horizon counts
        {0.0, -24.3, 66.0, 0.0, 1},
    };
    for (const Case& c : cases) {
        SiderealRiseSet r =
            rise_set_sidereal(c.ra_deg * kRad, c.dec_deg * kRad, c.lat_deg * kRad, c.depression_rad);
        EXPECT_EQ(r.horizon_case, c.expected_case) << c.dec_deg << " at " << c.lat_deg;
    }
}

TEST(RiseSetSidereal, EquatorIsSixSiderealHoursEachSide) {
    SiderealRiseSet r = rise_set_sidereal(3.0 * 15.0 * kRad, 0.0, 0.0, 0.0);
    ASSERT_EQ(r.horizon_case, 0);
    EXPECT_NEAR(r.lst_rise, 21.0, 1e-12);
    EXPECT_NEAR(r.lst_set, 9.0, 1e-12);
    // A lowered horizon widens the arc by the depression (s = 0, sin A = 1).
    SiderealRiseSet low = rise_set_sidereal(3.0 * 15.0 * kRad, 0.0, 0.0, 0.01);
    EXPECT_NEAR(low.lst_set - r.lst_set, 0.01 / kRad / 15.0, 1e-12);
    EXPECT_NEAR(r.lst_rise - low.lst_rise, 0.01 / kRad / 15.0, 1e-12);
}

// The shifted declination and hour angle stand in for the exact hour angle of
// a depressed horizon, cos H = (-sin h0 - sin phi sin delta) / (cos phi cos delta).
TEST(RiseSetSidereal, LoweredHorizonIsCloseToTheExactHourAngle) {
    const double depression = 0.01454441043328608;
    for (double lat_deg : {0.0, 20.0, 40.0, 42.0, 55.0}) {
        for (double dec_deg : {-28.0, -23.44, -10.0, 0.0, 5.0, 18.0, 23.44, 28.0}) {
            double phi = lat_deg * kRad, delta = dec_deg * kRad;
            SiderealRiseSet r = rise_set_sidereal(0.0, delta, phi, depression);
            ASSERT_EQ(r.horizon_case, 0);
            double arc_hours = r.lst_set - r.lst_rise;
            if (arc_hours < 0) arc_hours += 24.0;
            double exact = std::acos((-std::sin(depression) - std::sin(phi) * std::sin(delta)) /
                                     (std::cos(phi) * std::cos(delta)));
            EXPECT_NEAR(arc_hours, 2.0 * exact / kRad / 15.0, 0.02)
                << "lat " << lat_deg << " dec " << dec_deg;
        }
    }
}

TEST_F(RiseSet, SunOnJune21) {
    set_context(Body::sun, 6, 21);
    rise_and_set_for_day(astro_context);
    EXPECT_EQ(astro_context.event_flags, 0);
    EXPECT_EQ(format_clock_time(astro_context.rise_hour), " 5:38");
    EXPECT_EQ(format_clock_time(astro_context.set_hour), "20:40");
    EXPECT_GE(blinks.count, 8);                 // two passes each at least
    EXPECT_EQ(blinks.count % 2, 0);
}

TEST_F(RiseSet, MoonOnJune21) {
    set_context(Body::moon, 6, 21);
    rise_and_set_for_day(astro_context);
    EXPECT_EQ(astro_context.event_flags, 0);
    EXPECT_EQ(format_clock_time(astro_context.rise_hour), "18:53");
    EXPECT_EQ(format_clock_time(astro_context.set_hour), " 3:53");
    EXPECT_NEAR(astro_context.last_lunar_parallax, 0.0176, 0.0003);
}

TEST_F(RiseSet, EachPassBlinksTwice) {
    set_context(Body::moon, 6, 21);
    AstroContext& cx = astro_context;
    double t_noon = start_of_day(cx.day_base - cx.zone_hours / 24.0) + (12.0 + cx.zone_hours) / 24.0;
    double lst_noon = local_sidereal_time(t_noon, cx.east_longitude_rad);
    evaluate_body(astro_context, t_noon);
    find_event(astro_context, Event::rise, lst_noon, t_noon);
    EXPECT_GE(cx.passes, 2);
    EXPECT_LT(cx.passes, 6);
    EXPECT_EQ(blinks.count, 2 * cx.passes);
    EXPECT_NEAR(12.0 + cx.offset, 18.88, 0.01);
}

// The Moon rises and sets about 50 minutes later each day, so one day a
// month has no moonrise and another no moonset.
TEST_F(RiseSet, MoonWithoutRiseOrSet) {
    set_context(Body::moon, 7, 30);
    rise_and_set_for_day(astro_context);
    EXPECT_EQ(astro_context.event_flags, no_rise);
    EXPECT_EQ(astro_context.rise_hour, -99.0);   // left as it was
    EXPECT_EQ(format_clock_time(astro_context.set_hour), "13:59");

    set_context(Body::moon, 7, 15);
    rise_and_set_for_day(astro_context);
    EXPECT_EQ(astro_context.event_flags, no_set);
    EXPECT_EQ(astro_context.set_hour, -99.0);
    EXPECT_EQ(format_clock_time(astro_context.rise_hour), "13:12");
}

// A body that stays up or down all day: no rise, no set and the state, never
// the hours of an earlier search; the day is scanned (the scan blinks too).
TEST_F(RiseSet, BodyThatDoesNotCrossTheHorizon) {
    struct Case {
        int month, day;
        double latitude_deg;
        AllDay state;
        int flags;
    };
    const Case cases[] = {
        {6, 21, 80.0, AllDay::up, no_rise | no_set | always_above},     // midnight sun
        {12, 21, 80.0, AllDay::down, no_rise | no_set | always_below},  // polar night
        {6, 21, 90.0, AllDay::up, no_rise | no_set | always_above},     // at the pole
        {12, 21, -89.98, AllDay::up, no_rise | no_set | always_above},  // the other pole's summer
    };
    for (const Case& c : cases) {
        blinks.count = 0;
        set_context(Body::sun, c.month, c.day, c.latitude_deg);
        rise_and_set_for_day(astro_context);
        EXPECT_EQ(astro_context.event_flags, c.flags) << c.latitude_deg;
        EXPECT_EQ(astro_context.all_day, c.state) << c.latitude_deg;
        EXPECT_EQ(astro_context.rise_hour, 0.0);
        EXPECT_EQ(astro_context.set_hour, 24.0);
        EXPECT_GT(blinks.count, 0);
    }
}

// Where the Moon of local noon would not cross the horizon, the day can still
// hold its rise and set: Fairbanks, 2026 January 27, rise at 8:42 and set at
// 7:03 (8:54 and 6:51 on a horizon 34' under the upper limb).
TEST_F(RiseSet, MoonOfNoonBelowTheHorizonOnADayItRisesAndSets) {
    AstroContext& cx = astro_context;
    set_context(Body::moon, 1, 27, 64.0 + 50.0 / 60.0);
    cx.east_longitude_rad = -(147.0 + 43.0 / 60.0) * kRad;
    cx.zone_hours = 9.0;
    cx.day_base = day_number(1, 27, 2026) + 0.6 + 4.0 / 24.0;   // 9:24 of that date
    rise_and_set_for_day(cx);
    EXPECT_EQ(cx.event_flags, 0);
    EXPECT_EQ(cx.all_day, AllDay::crosses);
    EXPECT_EQ(format_clock_time(cx.rise_hour), " 8:42");
    EXPECT_EQ(format_clock_time(cx.set_hour), " 7:03");
}

// rise_and_set_for_day remembers the places at recent noons; the hours must be
// those of a fresh evaluation at noon whatever body, zone or day came before.
TEST_F(RiseSet, RememberedNoonsGiveTheSameHoursAsAFreshEvaluation) {
    struct Case {
        Body body;
        int month, day;
        double zone_hours;
    };
    const Case cases[] = {
        {Body::sun, 6, 21, 4.0},  {Body::moon, 6, 21, 4.0},  {Body::moon, 6, 21, 5.0},
        {Body::sun, 6, 21, 5.0},  {Body::moon, 6, 22, 4.0},  {Body::sun, 6, 22, 4.0},
        {Body::moon, 12, 1, 5.0}, {Body::sun, 12, 1, 5.0},   {Body::moon, 6, 21, 4.0},
        {Body::sun, 6, 21, 4.0},  {Body::moon, 6, 22, 4.0},  {Body::sun, 12, 1, 5.0},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            set_context(c.body, c.month, c.day);
            AstroContext& cx = astro_context;
            cx.zone_hours = c.zone_hours;
            rise_and_set_for_day(astro_context);
            ASSERT_EQ(cx.event_flags, 0);
            double rise = cx.rise_hour;

            double t_noon =
                start_of_day(cx.day_base - cx.zone_hours / 24.0) + (12.0 + cx.zone_hours) / 24.0;
            evaluate_body(astro_context, t_noon);
            find_event(astro_context, Event::rise, local_sidereal_time(t_noon, cx.east_longitude_rad), t_noon);
            EXPECT_EQ(12.0 + cx.offset, rise)
                << "round " << round << " " << c.month << "/" << c.day << " zone "
                << c.zone_hours << (c.body == Body::sun ? " Sun" : " Moon");
        }
    }
}

TEST_F(RiseSet, HorizonExceptionReplacesTheFlags) {
    astro_context.event_flags = no_rise | set_outside_day;
    astro_context.horizon_case = 0;
    EXPECT_FALSE(horizon_exception(astro_context));
    EXPECT_EQ(astro_context.event_flags, no_rise | set_outside_day);
    astro_context.horizon_case = 1;
    EXPECT_TRUE(horizon_exception(astro_context));
    EXPECT_EQ(astro_context.event_flags, always_below);
    astro_context.horizon_case = 2;
    EXPECT_TRUE(horizon_exception(astro_context));
    EXPECT_EQ(astro_context.event_flags, always_above);
}

}  // namespace

// With hours_only the last pass of a set search looks no further than the
// day's rows read; the rows must come out the same, bit for bit, on every day,
// at latitudes where the bodies stop crossing the horizon on some days, and
// on the days a rise does not settle.
TEST(RiseSetHoursOnly, SameRowsAsTheFullSearch) {
    int rise_unsettled = 0;
    for (double latitude_deg : {-64.5, -40.0, 0.0, 40.27, 58.0, 62.0, 65.0, 68.0, 72.0}) {
        for (double west_deg : {76.9, -151.2}) {
            for (Body body : {Body::sun, Body::moon}) {
                for (int k = 0; k < 365; ++k) {
                    AstroContext full = {};
                    full.latitude_rad = latitude_deg * kRad;
                    full.east_longitude_rad = -west_deg * kRad;
                    full.zone_hours = 5.0;
                    full.day_base = day_number(1, 1, 1994) - 0.4 + k;
                    full.body = body;
                    AstroContext rows = full;
                    rows.hours_only = true;
                    CountBlinks full_blinks, rows_blinks;
                    full.working = &full_blinks;
                    rows.working = &rows_blinks;
                    rise_and_set_for_day(full);
                    rise_and_set_for_day(rows);

                    auto rise = [](const AstroContext& cx) { return cx.event_flags == no_rise ? 0.0 : cx.rise_hour; };
                    auto set = [](const AstroContext& cx) { return cx.event_flags == no_set ? 24.0 : cx.set_hour; };
                    const char* what = body == Body::sun ? " Sun" : " Moon";
                    ASSERT_EQ(rise(rows), rise(full)) << latitude_deg << " " << west_deg << " day " << k << what;
                    ASSERT_EQ(set(rows), set(full)) << latitude_deg << " " << west_deg << " day " << k << what;
                    if (body == Body::moon) {
                        ASSERT_EQ(rows.last_lunar_parallax, full.last_lunar_parallax) << latitude_deg << " day " << k;
                    }
                    ASSERT_EQ(rows_blinks.count, full_blinks.count);
                    if (full.event_flags & no_rise) ++rise_unsettled;
                }
            }
        }
    }
    EXPECT_GT(rise_unsettled, 0);
}
