// The day's event table: four local days, the daylight-time rows, the place.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "astro/chart_clock.h"
#include "astro/events.h"
#include "astro/phase.h"
#include "astro/riseset.h"
#include "astro/timecalc.h"
#include "astro_fixture.h"

namespace {

constexpr double kRad = kPi / 180.0;

// Degrees of a DDMM coordinate, worked out as the table does.
double degrees(int ddmm) {
    const int d = ddmm / 100;
    return d + (ddmm / 100.0 - d) / 0.6;
}

// Records what compute_day_events hands its searches.
struct CountBlinks : WorkingBlink {
    int count = 0;
    void blink() override { ++count; }
};

class DayTable : public DefaultZone {
protected:
    void compute(int month, int day, WorkingBlink* working = nullptr) {
        set_date(month, day);
        site.clock = pc_clock_rule(date.year);
        compute_day_events(site, date, chart_start_time(date, site.clock), day_events, working);
    }
    // The rise and set of `body` on row i of the table computed last, worked
    // out directly for the zone that row should use.
    AstroContext direct(Body body, int i, double zone_hours) const {
        AstroContext cx = {};
        cx.latitude_rad = degrees(site.latitude_ddmm) * kPi / 180.0;
        cx.east_longitude_rad = -degrees(site.longitude_ddmm) * kPi / 180.0;
        cx.zone_hours = zone_hours;
        cx.day_base = day_number(date.month + 1, date.day, date.year) - 0.4 + i;
        cx.body = body;
        rise_and_set_for_day(cx);
        return cx;
    }
    DayEvents day_events[4] = {};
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
    EXPECT_EQ(r.sunrise, direct(Body::sun, 1, 4.0).rise_hour);   // daylight time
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
        const DayEvents* rows = day_events;
        for (int i = 0; i < 4; ++i) {
            AstroContext cx = direct(Body::sun, i, c.zones[i]);
            EXPECT_EQ(rows[i].sunrise, cx.rise_hour) << c.month << "/" << c.day << " row " << i;
            EXPECT_EQ(rows[i].sunset, cx.set_hour) << c.month << "/" << c.day << " row " << i;
            cx = direct(Body::moon, i, c.zones[i]);
            if (cx.event_flags == 0) {
                EXPECT_EQ(rows[i].moonrise, cx.rise_hour) << c.month << "/" << c.day << " row " << i;
                EXPECT_EQ(rows[i].moonset, cx.set_hour) << c.month << "/" << c.day << " row " << i;
            }
        }
    }
}

TEST_F(DayTable, AZoneWithoutDaylightTimeIsHonoured) {
    ScopedZone::set("EST5");
    compute(6, 21);
    EXPECT_EQ(clock(day_events[1].sunrise), " 4:38");
    EXPECT_EQ(clock(day_events[1].sunset), "19:40");
    EXPECT_EQ(day_events[1].sunrise, direct(Body::sun, 1, 5.0).rise_hour);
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
        AstroContext cx = {};
        cx.latitude_rad = c.latitude_deg * kRad;
        cx.east_longitude_rad = c.east_longitude_deg * kRad;
        cx.zone_hours = 4.0;
        cx.day_base = day_number(6, 21, 1994) - 0.4 + 1;
        cx.body = Body::sun;
        rise_and_set_for_day(cx);
        EXPECT_NEAR(day_events[1].sunrise, cx.rise_hour, 1e-9) << c.latitude << " " << c.longitude;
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

// Each row's instant (that of its illumination) lies inside its local day in
// every zone, and from 9 hours east to 12 west it is one instant, 14:24 UT: a
// place keeps the illumination of its date whatever its zone.
TEST_F(DayTable, TheRowsInstantIsInItsLocalDayAndOneInstantWestOfNineEast) {
    const int dates[][2] = {{1, 1}, {3, 11}, {6, 21}, {12, 31}};
    for (const auto& md : dates) {
        set_place(4016, 7653, 5);
        compute(md[0], md[1]);
        DayEvents zone5[4];
        for (int i = 0; i < 4; ++i) zone5[i] = day_events[i];
        for (int zone = -14; zone <= 12; ++zone) {
            SCOPED_TRACE(testing::Message() << md[0] << "/" << md[1] << " zone " << zone);
            set_place(4016, 7653, zone);
            compute(md[0], md[1]);
            for (int i = 0; i < 4; ++i) {
                const double midnight = day_number(md[0], md[1], 1994) + (i - 1) + zone / 24.0;
                const double into_day = events_row_day_base(date, zone, i) - midnight;
                EXPECT_GT(into_day, 0.0) << "row " << i;
                EXPECT_LT(into_day, 1.0) << "row " << i;
                EXPECT_EQ(day_events[i].illumination,
                          moon_illumination_percent(events_row_day_base(date, zone, i))) << "row " << i;
                if (zone >= -9) {
                    EXPECT_EQ(day_events[i].illumination, zone5[i].illumination) << "row " << i;
                }
            }
        }
    }
}

TEST_F(DayTable, WorkingIndicatorIsLeftAsItWas) {
    CountBlinks blinks;
    compute(6, 21, &blinks);
    EXPECT_GE(blinks.count, 4 * 2 * 2 * 2 * 2);   // rows, bodies, searches, passes >= 2
    EXPECT_EQ(blinks.count % 2, 0);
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
        const CivilDate d = {1994, static_cast<int16_t>(c.month - 1), static_cast<int16_t>(c.day)};
        const ClockRule clock = pc_clock_rule(d.year);
        int64_t start = chart_start_time(d, clock);
        EXPECT_EQ(start, expected) << c.month << "/" << c.day;
        EXPECT_EQ(chart_day_start_time(d, clock), start + 86400 - 57600);
        LocalTime lt = clock_local(clock, start);
        EXPECT_EQ(lt.hour, c.local_hour) << c.month << "/" << c.day;
        EXPECT_EQ(lt.day, c.utc_day);
    }
}

}  // namespace
