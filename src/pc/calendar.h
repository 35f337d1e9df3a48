#pragma once
// Gregorian calendar arithmetic of the run-time library: leap years, month
// lengths, days before a month, weekdays. Months are 0 = January .. 11.
#include <cstdint>

// The year of every prediction unless the program is given another (--year).
constexpr int program_year = 1994;

// A date of the calendar: year, month 0 = January .. 11, day 1..31.
struct CivilDate {
    int16_t year;
    int16_t month;
    int16_t day;
};

// True for a leap year of the Gregorian calendar.
constexpr bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days of month 0..11 of `year`.
constexpr int month_length(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 1 && is_leap_year(year) ? 29 : kDays[month];
}

// Days of `year` before the first of month 0..11.
constexpr int days_before_month(int year, int month) {
    constexpr int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return kBefore[month] + (month > 1 && is_leap_year(year) ? 1 : 0);
}

// Zero-based day of the year of day 1..31 of month 0..11.
constexpr int day_of_year(int year, int month, int day) {
    return days_before_month(year, month) + day - 1;
}

// Days from 1970-01-01 to the given date (negative before it).
constexpr long days_since_1970(int year, int month, int day) {
    // Days from 0000-03-01 of the proleptic calendar, the year counted from March.
    const int y = month < 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 10) % 12;   // March = 0
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097L + doe - 719468;
}

// The date `days` after 1970-01-01 (before it when negative).
constexpr CivilDate date_after_1970(long days) {
    const long z = days + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 2 : mp - 10;   // 0 = January
    const long y = yoe + era * 400 + (m < 2 ? 1 : 0);
    return {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d)};
}

// Weekday of a date, 0 = Sunday.
constexpr int weekday(int year, int month, int day) {
    const long d = days_since_1970(year, month, day);   // 1970-01-01 was a Thursday
    return static_cast<int>(((d % 7) + 7 + 4) % 7);
}

// English month names, January first.
extern const char* const month_names[12];
