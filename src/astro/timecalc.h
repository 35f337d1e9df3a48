#pragma once
// Day numbers, calendar dates, sidereal time, range reduction and clock texts.
// Day number: days since 1900 January 0 at 12h UT (Julian Day - 2415020).
#include <cmath>
#include <cstdint>
#include <string>

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

struct CalendarDate {
    int month;    // 1..12
    double day;   // day of the month, with the fraction of the day
    int year;     // no year 0: the year before 1 is -1
};

// Day number of a calendar date (Gregorian from 1582 October 15, Julian before).
double day_number(int month, double day, int year);
// Calendar date of a day number.
CalendarDate calendar_date(double t_days);
// Day number of the 0h UT at or before t_days.
double start_of_day(double t_days);
// Hours elapsed since start_of_day(t_days), 0..24.
double hours_of_day(double t_days);
// Brings x into 0 <= x < period by whole periods.
inline void reduce_range(double& x, double period) {
    while (x < 0.0) x += period;
    while (x >= period) x -= period;
}
// Degrees of the fractional part of a count of revolutions (negative for x < 0).
inline double revolutions_to_degrees(double revolutions) {
    return 360.0 * (revolutions - std::trunc(revolutions));
}
// Degrees of a DDMM coordinate: whole degrees plus minutes / 60 (sign kept).
inline double ddmm_degrees(int ddmm) {
    const int d = ddmm / 100;
    return d + (ddmm / 100.0 - d) / 0.6;
}
// Greenwich sidereal time at the 0h UT t0_days, hours, not reduced.
double sidereal_time_at_0h(double t0_days);
// Greenwich sidereal time ut_hours after the 0h UT t0_days, hours 0..24.
double greenwich_sidereal_time(double t0_days, double ut_hours);
// Local sidereal time at t_days for an east-positive longitude, hours 0..24.
double local_sidereal_time(double t_days, double east_longitude_rad);
// Decimal hours as the chart's clock text "%2d:%02d" (e.g. " 6:30", "24:00").
std::string format_clock_time(double hours);
// The same into `text` (room for kClockTextBytes); returns its length.
constexpr int kClockTextBytes = 24;
int format_clock_time(double hours, char* text);
