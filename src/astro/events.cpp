#include "astro/events.h"

#include "astro/phase.h"
#include "astro/riseset.h"
#include "astro/timecalc.h"

double events_row_day_base(const CivilDate& date, int zone_hours, int days_after) {
    const double base = day_number(date.month + 1, date.day, date.year) + (days_after - 0.4);
    // 14:24 UT falls on the local day from 9 hours east to 14 west; further
    // east the instant moves with the zone, to 9:24 standard time.
    return zone_hours >= -9 ? base : base + (zone_hours - 5) / 24.0;
}

void compute_day_events(const EventSite& site, const CivilDate& date, int64_t start_time,
                        DayEvents (&rows)[4], WorkingBlink* working) {
    AstroContext cx = {};
    cx.working = working;
    cx.hours_only = true;
    cx.latitude_rad = ddmm_degrees(site.latitude_ddmm) * kPi / 180.0;
    cx.east_longitude_rad = -ddmm_degrees(site.longitude_ddmm) * kPi / 180.0;
    cx.zone_hours = static_cast<double>(site.time_zone_hours);
    cx.day_base = events_row_day_base(date, site.time_zone_hours, 0);

    bool shifted = false;
    bool restored = false;
    for (int i = 0; i < 4; ++i) {
        DayEvents& row = rows[i];
        row.illumination = moon_illumination_percent(cx.day_base);

        const int64_t at = start_time + int64_t{86400} * i;
        const bool in_zone = site.clock.kind == ClockRule::Kind::zone;
        const bool dst = !in_zone && clock_local(site.clock, at).dst;
        if (in_zone) {
            cx.zone_hours = clock_offset_west_seconds(site.clock, at) / 3600.0;
        } else if (dst) {
            if (!shifted && !restored) {
                cx.zone_hours -= 1.0;
                shifted = true;
            }
        } else if (shifted && !restored) {
            cx.zone_hours += 1.0;
            restored = true;
        }

        cx.body = Body::sun;
        rise_and_set_for_day(cx);
        row.sunrise = cx.event_flags & no_rise ? 0.0 : cx.rise_hour;
        row.sunset = cx.event_flags & no_set ? 24.0 : cx.set_hour;
        row.sun_all_day = cx.all_day;

        cx.body = Body::moon;
        rise_and_set_for_day(cx);
        row.closeness = closeness_index(cx.last_lunar_parallax);
        row.moonrise = cx.event_flags & no_rise ? 0.0 : cx.rise_hour;
        row.moonset = cx.event_flags & no_set ? 24.0 : cx.set_hour;
        row.moon_all_day = cx.all_day;

        cx.day_base += 1.0;
    }
}
