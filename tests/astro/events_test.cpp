// The day's event table: four local days, the daylight-time rows, the place.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "astro/chart_clock.h"
#include "astro/events.h"
#include "astro/riseset.h"
#include "astro/timecalc.h"
#include "astro_fixture.h"

namespace {

constexpr double kRad = kPi / 180.0;

class DayTable : public DefaultZone {
protected:
    static void compute(int month, int day) {
        set_date(month, day);
        compute_day_events(chart_start_time(app.month, app.day));
    }
};

std::string clock(double hours) { return format_clock_time(hours); }

TEST_F(DayTable, June21AtTheExamplePlace) {
    compute(6, 21);
    const DayEvents& r = day_events[1];
    EXPECT_EQ(clock(r.sunrise), " 5:38");
    EXPECT_EQ(clock(r.sunset), "20:40");
    EXPECT_EQ(clock(r.moonrise), "18:53");
    EXPECT_EQ(clock(r.moonset), " 3:53");
    EXPECT_NEAR(r.illumination, 86.0, 0.5);
    EXPECT_NEAR(r.closeness, 0.86, 0.01);
    // Full Moon on June 23: row 3 is the highest.
    for (int i = 0; i < 3; ++i) EXPECT_LT(day_events[i].illumination, day_events[3].illumination);
    EXPECT_NEAR(day_events[3].illumination, 98.0, 0.5);
    EXPECT_DOUBLE_EQ(astro_context.zone_hours, 4.0);
}

TEST_F(DayTable, DaysWithoutMoonriseOrMoonset) {
    compute(7, 29);
    EXPECT_EQ(day_events[2].moonrise, 0.0);
    EXPECT_EQ(clock(day_events[2].moonset), "13:59");
    compute(7, 14);
    EXPECT_EQ(day_events[2].moonset, 24.0);
    EXPECT_EQ(clock(day_events[2].moonrise), "13:12");
}

// Each row's times, worked out directly for the zone that row should use.
struct ZoneCase {
    int month, day;
    double zones[4];
};

TEST_F(DayTable, DaylightTimeShiftsTheRightRows) {
    const ZoneCase cases[] = {
        {4, 3, {5, 4, 4, 4}},     // first Sunday of April: row 0 (April 2) standard time
        {10, 29, {4, 4, 5, 5}},   // October 30 and 31 back on standard time
        {6, 21, {4, 4, 4, 4}},
        {1, 15, {5, 5, 5, 5}},
        {4, 1, {5, 5, 5, 4}},     // row 3 is April 3
    };
    for (const ZoneCase& c : cases) {
        compute(c.month, c.day);
        DayEvents rows[4];
        for (int i = 0; i < 4; ++i) rows[i] = day_events[i];
        double base = day_number(c.month, c.day, 1994) - 0.4;
        for (int i = 0; i < 4; ++i) {
            AstroContext& cx = astro_context;
            cx.zone_hours = c.zones[i];
            cx.day_base = base + i;
            cx.body = Body::sun;
            rise_and_set_for_day();
            EXPECT_EQ(rows[i].sunrise, cx.rise_hour) << c.month << "/" << c.day << " row " << i;
            EXPECT_EQ(rows[i].sunset, cx.set_hour) << c.month << "/" << c.day << " row " << i;
            cx.body = Body::moon;
            rise_and_set_for_day();
            if (cx.event_flags == 0) {
                EXPECT_EQ(rows[i].moonrise, cx.rise_hour) << c.month << "/" << c.day << " row " << i;
                EXPECT_EQ(rows[i].moonset, cx.set_hour) << c.month << "/" << c.day << " row " << i;
            }
        }
    }
}

TEST_F(DayTable, AZoneWithoutDaylightTimeIsHonoured) {
    setenv("TZ", "EST5", 1);
    clock_init_tz();
    compute(6, 21);
    EXPECT_EQ(clock(day_events[1].sunrise), " 4:38");
    EXPECT_EQ(clock(day_events[1].sunset), "19:40");
    EXPECT_DOUBLE_EQ(astro_context.zone_hours, 5.0);
}

TEST_F(DayTable, PlaceCoordinatesAreDegreesAndMinutes) {
    struct Case {
        int latitude, longitude;
        double latitude_deg, east_longitude_deg;
    };
    const Case cases[] = {
        {4016, 7653, 40.0 + 16.0 / 60.0, -(76.0 + 53.0 / 60.0)},
        {4000, 7530, 40.0, -75.5},
        {4000, 7500, 40.0, -75.0},
        {3959, 8031, 39.0 + 59.0 / 60.0, -(80.0 + 31.0 / 60.0)},
    };
    for (const Case& c : cases) {
        set_place(c.latitude, c.longitude, 5);
        compute(6, 21);
        EXPECT_NEAR(astro_context.latitude_rad, c.latitude_deg * kRad, 1e-12) << c.latitude;
        EXPECT_NEAR(astro_context.east_longitude_rad, c.east_longitude_deg * kRad, 1e-12)
            << c.longitude;
    }
}

TEST_F(DayTable, SunriseMovesFourMinutesPerDegreeOfLongitude) {
    compute(6, 21);
    double west = day_events[1].sunrise;
    set_place(4016, 7500, 5);
    compute(6, 21);
    double east = day_events[1].sunrise;
    EXPECT_NEAR((west - east) * 60.0, (1.0 + 53.0 / 60.0) * 4.0, 0.3);
}

TEST_F(DayTable, RowsAreTheDayBeforeToTwoDaysAfter) {
    // Sunrise and sunset change by at most a couple of minutes from day to
    // day; the full table for June 21 equals the tables one day apart.
    compute(6, 21);
    DayEvents june21[4];
    for (int i = 0; i < 4; ++i) june21[i] = day_events[i];
    compute(6, 22);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(day_events[i].sunrise, june21[i + 1].sunrise) << i;
        EXPECT_EQ(day_events[i].moonset, june21[i + 1].moonset) << i;
        EXPECT_EQ(day_events[i].illumination, june21[i + 1].illumination) << i;
    }
}

TEST_F(DayTable, WorkingIndicatorIsLeftAsItWas) {
    static int blinks = 0;
    blinks = 0;
    blink_working_hook = [] { ++blinks; };
    compute(6, 21);
    blink_working_hook = nullptr;
    EXPECT_GE(blinks, 4 * 2 * 2 * 2 * 2);   // rows, bodies, searches, passes >= 2
    EXPECT_EQ(blinks % 2, 0);
}

TEST_F(DayTable, ChartStartIsFourPmStandardTimeOfTheDayBefore) {
    struct Case {
        int month, day;
        int utc_year, utc_month, utc_day;   // the day before, at 21:00 UTC
        int local_hour;                     // 17 under daylight time
    };
    const Case cases[] = {
        {6, 21, 1994, 6, 20, 17},
        {1, 1, 1993, 12, 31, 16},
        {4, 3, 1994, 4, 2, 16},
        {4, 4, 1994, 4, 3, 17},
        {3, 1, 1994, 2, 28, 16},
        {12, 31, 1994, 12, 30, 16},
    };
    for (const Case& c : cases) {
        std::tm tm{};
        tm.tm_year = c.utc_year - 1900;
        tm.tm_mon = c.utc_month - 1;
        tm.tm_mday = c.utc_day;
        tm.tm_hour = 21;
        int64_t expected = static_cast<int64_t>(timegm(&tm));
        int64_t start = chart_start_time(c.month - 1, c.day);
        EXPECT_EQ(start, expected) << c.month << "/" << c.day;
        EXPECT_EQ(chart_day_start_time(c.month - 1, c.day), start + 86400 - 57600);
        LocalTime lt = clock_local(start);
        EXPECT_EQ(lt.hour, c.local_hour) << c.month << "/" << c.day;
        EXPECT_EQ(lt.day, c.utc_day);
    }
}

}  // namespace
