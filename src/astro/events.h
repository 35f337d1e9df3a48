#pragma once
// The four days of events around the selected date: the day before, the date,
// and the two days after. Times are local clock hours (daylight time on the
// rows where it is in force).
#include <cstdint>

#include "astro/riseset.h"
#include "astro/working_blink.h"
#include "pc/calendar.h"
#include "pc/zone.h"

struct DayEvents {
    double sunrise;      // hours; 0.0 when no sunrise was found
    double sunset;       // hours; 24.0 when no sunset was found
    double moonrise;     // hours; 0.0 when the Moon does not rise that day
    double moonset;      // hours; 24.0 when the Moon does not set that day
    float illumination;  // elongation share, 0 new .. 100 full
    float closeness;     // ~0 apogee .. ~1 perigee
    AllDay sun_all_day;  // up or down: no sunrise and no sunset (hours 0.0 and 24.0)
    AllDay moon_all_day;
};

// Where the events are seen: DDMM coordinates, the standard-time zone and
// the clock: the PC clock's daylight rule, or an IANA zone's time.
struct EventSite {
    int16_t latitude_ddmm;     // north positive
    int16_t longitude_ddmm;    // west positive
    int16_t time_zone_hours;   // hours west, standard time
    ClockRule clock;
};

// Day number of the instant of events row `days_after` (0: the day before
// `date`), in a zone of zone_hours west: 14:24 UT of the row's date in zones
// -9..14 (0:24 to 23:24 standard time), 9:24 standard time in zones east of
// 9 hours east, so that it lies inside the row's local day in every zone. The
// Moon's illumination of the row is taken at this instant.
double events_row_day_base(const CivilDate& date, int zone_hours, int days_after);

// The four rows for `site` around `date`. start_time: seconds since 1970 UTC of
// 16:00 local standard time on the day before the date (chart_start_time); row i
// asks the site's PC clock whether daylight time is in force at start_time +
// i * 86400. In an IANA zone row i is in the zone's time at that instant
// instead (its offset from UTC then, whole or not).
// `working` (may be null) blinks twice in every pass of a rise/set search.
void compute_day_events(const EventSite& site, const CivilDate& date, int64_t start_time,
                        DayEvents (&rows)[4], WorkingBlink* working = nullptr);
