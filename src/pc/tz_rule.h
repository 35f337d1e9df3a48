#pragma once
// POSIX TZ rule strings ("EST5", "EST5EDT,M4.1.0,M10.5.0", "EST5EDT,J6,M10.5.0")
// read and applied as the C library's localtime applies them, without TZ: a
// parsed rule is a plain value that any thread may use.
#include <cstdint>

#include "pc/clock.h"

// A date of the rule on which daylight time starts or ends.
struct TzChangeDate {
    enum class Kind : uint8_t {
        julian_no_leap,   // Jn: day 1..365, February 29 never counted
        julian,           // n: day 0..365 counted from 0
        month_week_day,   // Mm.w.d: weekday d of week w (5: the last) of month m
    };
    Kind kind;
    int16_t day;        // the day of Jn and n; the weekday 0..6 (Sunday 0) of Mm.w.d
    int8_t month;       // Mm.w.d: 1..12
    int8_t week;        // Mm.w.d: 1..5
    int32_t seconds;    // local time of the change, seconds after midnight (2:00 unless given)
};

struct TzRule {
    int32_t std_east_seconds;   // standard time, seconds east of UTC (EST5: -18000)
    int32_t dst_east_seconds;   // daylight time; the standard offset when there is none
    bool has_dst;
    TzChangeDate start;         // daylight time starts, on standard time
    TzChangeDate end;           // and ends, on daylight time
};

// Reads a rule of the form NAME OFFSET [NAME [OFFSET] ,START[/TIME],END[/TIME]]
// (names of letters or between '<' and '>'; daylight time an hour ahead
// unless its offset is given). False when `text` is not one; a daylight
// name without its dates (which the library looks up in a file) is not.
bool tz_rule_parse(const char* text, TzRule& out);

// Local calendar time of `t` (seconds since 1970 UTC) under the rule, as
// localtime_r gives it with TZ set to the rule's text. As there, the dates
// of a year are found from its UTC year, and for years before 1971 counted
// from 1970-01-01, so the rule keeps no daylight time before 1970.
LocalTime tz_rule_local(const TzRule& rule, int64_t t);
