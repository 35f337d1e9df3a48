#include "astro/chart_clock.h"

#include "pc/calendar.h"

int64_t chart_day_start_time(const CivilDate& date, const ClockRule& clock) {
    const int64_t utc_midnight = int64_t{86400} * days_since_1970(date.year, date.month, date.day);
    return utc_midnight + clock_std_offset_seconds(clock, utc_midnight);
}

int64_t chart_start_time(const CivilDate& date, const ClockRule& clock) {
    return chart_day_start_time(date, clock) - 86400 + 57600;
}
