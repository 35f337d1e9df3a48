#pragma once
// The real-time clock, the PC clock's zone rule, and delays.
#include <cstdint>

// The POSIX TZ rule of US Eastern time as the clocks kept it in `year`:
//   before 1967  EST5                     (no national rule: standard time)
//   1967-1986    EST5EDT,M4.5.0,M10.5.0   (last Sunday of April to last Sunday of October)
//   1974, 1975   EST5EDT,J6,M10.5.0 and EST5EDT,J54,M10.5.0 (from January 6, February 23)
//   1987-2006    EST5EDT,M4.1.0,M10.5.0   (first Sunday of April)
//   from 2007    EST5EDT,M3.2.0,M11.1.0   (second Sunday of March to first Sunday of November)
// Changes at 2:00 local time. The text is static. With TZ unset this is the
// PC clock's rule, the year being that of the predictions (pc/zone.h).
const char* clock_us_eastern_rule(int year);

// Reads TZ, once: a TZ the user set is the PC clock's rule in every year,
// applied by the C library (tzset here, never again). Call at start-up,
// before threads; the first use of the PC clock reads it otherwise.
void clock_read_tz();
// The TZ read then; null when it was unset.
const char* clock_user_tz();
// Tests that set or unset TZ: read it again. No other thread may be using
// the clock meanwhile.
void clock_test_reread_tz();

int64_t clock_now();                   // seconds since 1970-01-01 00:00 UTC
void clock_set_fixed_now(int64_t t);   // tests: freeze "now"; a negative value unfreezes

struct LocalTime {
    int year;      // e.g. 1994
    int month;     // 0..11
    int day;       // 1..31
    int hour, minute, second;
    int yday;      // 0..365
    int wday;      // 0 = Sunday
    bool dst;      // daylight saving time in force
};
// Under the TZ the user set (clock_user_tz not null): local time through
// localtime_r, and the standard-time offset, seconds west of UTC, as the
// library found it.
LocalTime clock_user_tz_local(int64_t t);
long clock_user_tz_std_offset_seconds();

// Waits `ms` milliseconds; the screen is presented and input keeps queueing.
void clock_delay_ms(int ms);
// Monotonic milliseconds, for timers (blink phase, throttles).
int64_t clock_ms();

// Tests and the headless front end: clock_ms() counts a virtual clock from 0
// that only clock_advance_ms moves, so delays take no real time.
void clock_use_virtual(bool on);
void clock_advance_ms(int64_t ms);
