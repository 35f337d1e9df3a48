#pragma once
// The chart's clock origin: timestamps of the selected date in standard time.
#include <cstdint>

#include "astro/events.h"
#include "pc/zone.h"

// Seconds since 1970 UTC of 00:00 local standard time of the date on `clock`.
int64_t chart_day_start_time(const CivilDate& date, const ClockRule& clock);
// Seconds since 1970 UTC of 16:00 local standard time of the day before that
// date: the chart's first column and the start_time of compute_day_events.
int64_t chart_start_time(const CivilDate& date, const ClockRule& clock);
