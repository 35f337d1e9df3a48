// Day numbers, calendar dates, sidereal time, range reduction and clock texts.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/timecalc.h"

namespace {

// Checks the day count and what is built on it: conversion to and from calendar dates, the split
// into day and hours, range reduction, sidereal time and clock texts. Day numbers count from JD
// 2415020, a noon, so 0h UT always falls on a half, as in 34504.5 for 1994 June 21. Expected
// values are literals or come from an independent calendar walk or sidereal formula. The sidereal
// tests also use start_of_day, hours_of_day and reduce_range, so an error in those can show up
// there too.
TEST(DayNumber, KnownDates) {
    struct Case {
        int month;
        double day;
        int year;
        double expected;
    };
    const Case cases[] = {
        {1, 0.0, 1900, -0.5},
        {1, 1.5, 2000, 36525.0},
        {6, 21.0, 1994, 2449524.5 - 2415020.0},   // JD 2449524.5
        // Julian calendar before the year 1: the year -100 is counted as -99
        // (JD 1684957.5 by the Julian-calendar formula).
        {3, 1.0, -100, 1684957.5 - 2415020.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(day_number(c.month, c.day, c.year), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(DayNumber, CalendarChangeIsOneDay) {
    // Ten dates were dropped at the change, so October 4 must be counted by the Julian rules and
    // October 15 by the Gregorian ones for the difference to be 1.
    EXPECT_DOUBLE_EQ(day_number(10, 15.0, 1582) - day_number(10, 4.0, 1582), 1.0);
    CalendarDate oct4 = calendar_date(day_number(10, 4.0, 1582));
    CalendarDate next = calendar_date(day_number(10, 4.0, 1582) + 1.0);
    EXPECT_EQ(oct4.month, 10);
    EXPECT_DOUBLE_EQ(oct4.day, 4.0);
    EXPECT_EQ(next.month, 10);
    EXPECT_DOUBLE_EQ(next.day, 15.0);
    EXPECT_EQ(next.year, 1582);
}

// Walks every day from 1582 October 15 to 2100: each day number turns into the
// day after the previous date, and back into the same day number.
TEST(CalendarDate, RoundTripsEveryGregorianDay) {
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 10, day = 15, year = 1582;
    double t = day_number(month, 15.0, year);
    int failures = 0;
    // Halves and whole steps are exact in a double, so t never drifts and the comparisons below
    // can be exact. The failure limit ends the walk early, since a systematic error would
    // otherwise report nearly 190000 days.
    for (; year <= 2100 && failures < 5; t += 1.0) {
        // The expected date is advanced separately below and never taken from d, so one wrong
        // result does not shift the dates expected after it.
        CalendarDate d = calendar_date(t);
        if (d.month != month || d.day != day || d.year != year) {
            ADD_FAILURE() << "t=" << t << " gave " << d.year << "-" << d.month << "-" << d.day
                          << ", expected " << year << "-" << month << "-" << day;
            ++failures;
        }
        if (day_number(d.month, d.day, d.year) != t) {
            ADD_FAILURE() << "day_number of " << d.year << "-" << d.month << "-" << d.day
                          << " is not " << t;
            ++failures;
        }
        // Century years are leap only when divisible by 400: 1600 and 2000 are, 1700, 1800, 1900
        // and 2100 are not.
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
        // The day after 1900 February 28 would be 29, which exceeds 28, so it becomes March 1.
        // After December 31 the month reaches 13 and turns into January of the next year.
        if (++day > length) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
}

TEST(CalendarDate, KeepsTheFractionOfTheDayAndOldYears) {
    CalendarDate d = calendar_date(day_number(6, 21.0, 1994) + 0.25);
    EXPECT_EQ(d.month, 6);
    EXPECT_DOUBLE_EQ(d.day, 21.25);
    EXPECT_EQ(d.year, 1994);

    CalendarDate old = calendar_date(day_number(3, 1.0, -100));
    EXPECT_EQ(old.month, 3);
    EXPECT_DOUBLE_EQ(old.day, 1.0);
    // day_number counts the year -100 as -99 because there is no year 0, and calendar_date must
    // undo that shift to return the year given.
    EXPECT_EQ(old.year, -100);

    // 1500 is divisible by 100 but not by 400, so February 29 exists only under the Julian rule.
    // Gregorian rules would give another date.
    CalendarDate julian = calendar_date(day_number(2, 29.0, 1500));   // Julian leap day
    EXPECT_EQ(julian.month, 2);
    EXPECT_DOUBLE_EQ(julian.day, 29.0);
}

TEST(StartOfDay, SplitsDayNumbersAtZeroHoursUt) {
    double midnight = day_number(6, 21.0, 1994);
    EXPECT_DOUBLE_EQ(start_of_day(midnight), midnight);
    // A plain floor would split days at noon. Here 34505.499 must go down to 34504.5, and
    // 34504.499 in the next check to 34503.5.
    EXPECT_DOUBLE_EQ(start_of_day(midnight + 0.999), midnight);
    EXPECT_DOUBLE_EQ(start_of_day(midnight - 0.001), midnight - 1.0);
    EXPECT_NEAR(hours_of_day(midnight + 0.75), 18.0, 1e-9);
    EXPECT_DOUBLE_EQ(hours_of_day(midnight), 0.0);
}

TEST(ReduceRange, BringsValuesIntoThePeriod) {
    struct Case {
        double x, period, expected;
    };
    const Case cases[] = {
        {-0.1, 24.0, 23.9},
        {24.0, 24.0, 0.0},
        {0.0, 24.0, 0.0},
        {49.5, 24.0, 1.5},
        {-48.25, 24.0, 23.75},
        {7.0, kTwoPi, 7.0 - kTwoPi},
        {-0.5, kTwoPi, kTwoPi - 0.5},
    };
    for (const Case& c : cases) {
        // reduce_range changes its argument in place, so it works on a copy and c.x stays intact
        // for the message.
        double x = c.x;
        reduce_range(x, c.period);
        EXPECT_NEAR(x, c.expected, 1e-12) << c.x << " mod " << c.period;
        EXPECT_GE(x, 0.0);
        // The upper end is excluded: 24.0 becomes 0.0. Negative values move up by whole periods,
        // so -48.25 + 72 gives 23.75.
        EXPECT_LT(x, c.period);
    }
}

TEST(RevolutionsToDegrees, DropsWholeRevolutionsAndKeepsTheSign) {
    EXPECT_DOUBLE_EQ(revolutions_to_degrees(1.25), 90.0);
    // Unlike reduce_range, this keeps negative results: -1.25 revolutions give -90 degrees, not
    // 270.
    EXPECT_DOUBLE_EQ(revolutions_to_degrees(-1.25), -90.0);
    EXPECT_DOUBLE_EQ(revolutions_to_degrees(3.0), 0.0);
    EXPECT_NEAR(revolutions_to_degrees(1000.5), 180.0, 1e-9);
}

// Greenwich mean sidereal time by the IAU 1982 expression, hours 0..24.
double iau_gmst_hours(double t_days) {
    double d = t_days - 36525.0;   // days from J2000.0
    // The rate is sidereal hours per day of UT: each day gains about 0.0657 h, or 3 minutes 57
    // seconds, over 24 hours.
    double gmst = 18.697374558 + 24.06570982441908 * d;
    // floor also brings values before J2000 into 0..24, and using it here keeps the reference
    // independent of reduce_range.
    return gmst - 24.0 * std::floor(gmst / 24.0);
}

TEST(SiderealTime, AgreesWithTheIauExpressionThrough1994) {
    double jan1 = day_number(1, 1.0, 1994);
    for (int day = -1; day <= 366; ++day) {
        double t0 = jan1 + day;
        for (double ut : {0.0, 5.5, 13.25, 23.9}) {
            // The day number at 0h UT and the hours since then are passed separately, while the
            // reference takes the single instant t0 + ut / 24.
            double gst = greenwich_sidereal_time(t0, ut);
            EXPECT_GE(gst, 0.0);
            EXPECT_LT(gst, 24.0);
            double diff = gst - iau_gmst_hours(t0 + ut / 24.0);
            // Two times on either side of the wrap, such as 0.0001 and 23.9999, differ by
            // -23.9998; taking off the nearest whole day leaves 0.0002. The tolerance is one
            // second.
            diff -= 24.0 * std::round(diff / 24.0);
            EXPECT_NEAR(diff, 0.0, 1.0 / 3600.0) << "day " << day << " ut " << ut;
        }
    }
}

TEST(SiderealTime, AtZeroHoursIsNotReduced) {
    double st = sidereal_time_at_0h(day_number(6, 21.0, 1994));
    // The raw value can lie outside 0..24, even below zero as the January date shows, so a caller
    // that needs a clock value must reduce it first.
    double reduced = st;
    reduce_range(reduced, 24.0);
    EXPECT_NEAR(reduced, 17.93, 0.01);
    EXPECT_LT(sidereal_time_at_0h(day_number(1, 2.0, 1994)), 0.0);
}

TEST(SiderealTime, LocalAddsTheEastLongitude) {
    double t = day_number(6, 21.0, 1994) + 0.7;
    double gst = greenwich_sidereal_time(start_of_day(t), hours_of_day(t));
    double west = -(76.0 + 53.0 / 60.0) * kPi / 180.0;
    // East is positive and 15 degrees make an hour, so this western longitude takes off about 5.13
    // h. The result can fall below zero, which is why it is reduced next.
    double expected = gst + west * 180.0 / kPi / 15.0;
    reduce_range(expected, 24.0);
    EXPECT_NEAR(local_sidereal_time(t, west), expected, 1e-12);
    EXPECT_NEAR(local_sidereal_time(t, 0.0), gst, 1e-12);
}

TEST(FormatClockTime, CarriesAndRoundsMinutes) {
    struct Case {
        double hours;
        const char* text;
    };
    // Minutes round half up, and a carry from hour 23 wraps to 0, yet an exact 24.0 stays 24:00.
    // In the last case floats near 59.5 are about 4e-6 apart, so a difference of 1e-8 vanishes.
    const Case cases[] = {
        {24.0, "24:00"},                       // no carry without minutes
        {0.0, " 0:00"},
        {23.0 + 59.7 / 60.0, " 0:00"},         // carry past midnight
        {6.5, " 6:30"},
        {6.0 + 59.9 / 60.0, " 7:00"},
        {12.0 + 59.49 / 60.0, "12:59"},        // just below the carry
        {13.0 + 59.5 / 60.0, "14:00"},
        {5.0 + 38.49 / 60.0, " 5:38"},
        {5.0 + 38.5 / 60.0, " 5:39"},
        {23.0 + 59.4 / 60.0, "23:59"},
        // The minutes are single precision: 59.49999999 becomes 59.5 and carries.
        {12.0 + 59.49999999 / 60.0, "13:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_clock_time(c.hours), c.text) << c.hours;
}

}  // namespace
