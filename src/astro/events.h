#pragma once
// The four days of events around the selected date: the day before, the date,
// and the two days after. Times are local clock hours (daylight time on the
// rows where it is in force).
#include <cstdint>

struct DayEvents {
    double sunrise;      // hours; 0.0 when no sunrise was found
    double sunset;       // hours; 24.0 when no sunset was found
    double moonrise;     // hours; 0.0 when the Moon does not rise that day
    double moonset;      // hours; 24.0 when the Moon does not set that day
    float illumination;  // elongation share, 0 new .. 100 full
    float closeness;     // ~0 apogee .. ~1 perigee
};

extern DayEvents day_events[4];

// Fills day_events for app's place, month and day. start_time: seconds since
// 1970 UTC of 16:00 local standard time on the day before the selected date;
// row i asks whether daylight time is in force at start_time + i * 86400.
void compute_day_events(int64_t start_time);

// Called twice in every pass of a rise/set search; the chart points it at its
// "Working" indicator. Null: nothing happens.
extern void (*blink_working_hook)();
