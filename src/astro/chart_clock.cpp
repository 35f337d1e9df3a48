#include "astro/chart_clock.h"

#include "pc/clock.h"
#include "shell/app_state.h"

namespace {

// Days before each month of a common year.
const int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

}  // namespace

int64_t chart_day_start_time(int month, int day) {
    int64_t t = 631152000;   // 1990-01-01 00:00 UTC
    for (int year = 1990; year < program_year; ++year)
        t += (is_leap_year(year) ? 366 : 365) * int64_t{86400};
    t += clock_std_offset_seconds();
    t += int64_t{86400} * (kDaysBeforeMonth[month] + day - 1);
    if (is_leap_year(program_year) && month > 1) t += 86400;
    return t;
}

int64_t chart_start_time(int month, int day) {
    return chart_day_start_time(month, day) - 86400 + 57600;
}
