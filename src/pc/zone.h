#pragma once
// The clocks of sites: the PC clock (zone 0: a TZ the user set, else the US
// Eastern rule of the predictions' year, clock.h) or a zone of the machine's
// IANA zone database, read through cctz. A clock is a value, ClockRule;
// nothing here sets TZ, so every function is safe on any thread and clocks
// of any year and zone convert side by side.
#include <cstdint>
#include <string>

#include "pc/calendar.h"
#include "pc/clock.h"

constexpr int16_t kPcClockZone = 0;

// How local time follows from UTC for a site or for "today".
struct ClockRule {
    enum class Kind : uint8_t {
        us_eastern,   // the PC clock with TZ unset: US Eastern, the rule of `year`
        user_tz,      // the PC clock under the TZ the user set (read once, clock.h)
        zone,         // an IANA zone
    };
    Kind kind = Kind::us_eastern;
    int16_t year = program_year;   // us_eastern: the year whose rule is kept
    int16_t zone = kPcClockZone;   // zone: its handle (1..)
};

// The PC clock in predictions of `year`: the user's TZ when one was set,
// else US Eastern with the rule of that year.
ClockRule pc_clock_rule(int year);

// The clock of a site in `zone` (0: the PC clock) for predictions of `year`.
ClockRule site_clock_rule(int16_t zone, int year);

// Local calendar time of `t` (seconds since 1970 UTC) on the clock.
LocalTime clock_local(const ClockRule& clock, int64_t t);

// Seconds the clock is behind UTC at `t` (west positive, daylight time
// included: New York in July 14400).
long clock_offset_west_seconds(const ClockRule& clock, int64_t t);

// The clock's standard-time offset at `t`, seconds west of UTC (daylight
// time taken out: New York 18000 all year). The PC clock's is the same at
// every instant.
long clock_std_offset_seconds(const ClockRule& clock, int64_t t);

// The abbreviation of the clock's time at `t`: the zone database's ("EDT",
// "CEST", "+09"); EST or EDT for US Eastern; for a TZ the user set, its
// offset from UTC ("-05", "+0530").
std::string clock_abbreviation(const ClockRule& clock, int64_t t);

// Whether `name` has the form of an IANA zone name ("America/Los_Angeles",
// "UTC", "Etc/GMT+5"): letters, digits, '_', '-', '+' and '/' between
// components, no empty, "." or ".." component, at most 64 characters.
bool zone_name_valid(const char* name);

// The folder of the zone database the zones are read from, as cctz finds it:
// TZDIR, else /usr/share/zoneinfo.
const std::string& zone_database_dir();

// The handle (1..) of the IANA zone `name`, loaded once; -1 when the name is
// not of that form or the zone database doesn't hold it.
int16_t zone_find(const char* name);

// The IANA name of a zone handle; "" for the PC clock or an unknown handle.
const char* zone_name(int16_t zone);
