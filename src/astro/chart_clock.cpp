#include "astro/chart_clock.h"

#include "pc/calendar.h"
#include "pc/zone.h"

int64_t chart_day_start_time(const CivilDate& date, int16_t zone) {
    const int64_t utc_midnight = int64_t{86400} * days_since_1970(date.year, date.month, date.day);
    return utc_midnight + (zone == kPcClockZone ? clock_std_offset_seconds()
                                                : zone_std_offset_seconds(zone, utc_midnight));
}

int64_t chart_start_time(const CivilDate& date, int16_t zone) {
    return chart_day_start_time(date, zone) - 86400 + 57600;
}
