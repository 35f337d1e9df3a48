#pragma once
// The Moon's meridian passages: overhead (upper transit, hour angle 0) and
// underfoot (lower transit, hour angle 12 h).
#include <cstdint>

#include "astro/events.h"

constexpr double kNoTransit = -1.0;

struct MoonTransits {
    double upper_hours;   // local clock hours 0..24 of the Moon overhead; kNoTransit when none that day
    double lower_hours;   // the same for the Moon underfoot
};

// The Moon's hour angle, hours 0..24, at the day number t_days for an
// east-positive longitude (apparent place, geocentric).
double moon_hour_angle(double t_days, double east_longitude_rad);

// The transits on the local day that holds the instant day_base - zone_hours / 24
// (the day rise_and_set_for_day searches), in that day's clock: local clock +
// zone_hours = UT. Each is found to a second; the lunar day is longer than 24 h,
// so a day has at most one of each, and one of them is missing about once a month.
MoonTransits moon_transits(double east_longitude_rad, double zone_hours, double day_base);

// The transits of the date in the clock of its events row (compute_day_events'
// row 1: at start_time + 86400, the offset of the site's IANA zone, or on the
// PC clock the site's zone less the hour of daylight time where it is in force).
MoonTransits date_moon_transits(const EventSite& site, const CivilDate& date, int64_t start_time);
