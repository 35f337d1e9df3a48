#pragma once
// The chart's clock origin: timestamps of the selected date in standard time.
#include <cstdint>

#include "astro/events.h"

// Seconds since 1970 UTC of 00:00 local standard time of the date in `zone`
// (pc/zone.h; 0: the PC clock's).
int64_t chart_day_start_time(const CivilDate& date, int16_t zone = 0);
// Seconds since 1970 UTC of 16:00 local standard time of the day before that
// date: the chart's first column and the start_time of compute_day_events.
int64_t chart_start_time(const CivilDate& date, int16_t zone = 0);
