#include "astro/events.h"

#include "astro/phase.h"
#include "astro/riseset.h"
#include "astro/timecalc.h"
#include "pc/clock.h"
#include "shell/app_state.h"

DayEvents day_events[4] = {};
void (*blink_working_hook)() = nullptr;

namespace {

// Degrees of a DDMM coordinate (whole degrees plus minutes / 60).
double ddmm_degrees(int ddmm) {
    int d = ddmm / 100;
    return d + (ddmm / 100.0 - d) / 0.6;
}

}  // namespace

void compute_day_events(int64_t start_time) {
    AstroContext& cx = astro_context;
    cx.latitude_rad = ddmm_degrees(app.latitude) * kPi / 180.0;
    cx.east_longitude_rad = -ddmm_degrees(app.longitude) * kPi / 180.0;
    cx.zone_hours = static_cast<double>(app.time_zone);
    cx.day_base = day_number(app.month + 1, app.day, program_year) - 0.4;

    bool shifted = false;
    bool restored = false;
    for (int i = 0; i < 4; ++i) {
        DayEvents& row = day_events[i];
        row.illumination = moon_illumination_percent(cx.day_base);

        bool dst = clock_local(start_time + int64_t{86400} * i).dst;
        if (dst) {
            if (!shifted && !restored) {
                cx.zone_hours -= 1.0;
                shifted = true;
            }
        } else if (shifted && !restored) {
            cx.zone_hours += 1.0;
            restored = true;
        }

        cx.body = Body::sun;
        rise_and_set_for_day();
        row.sunrise = cx.event_flags == no_rise ? 0.0 : cx.rise_hour;
        row.sunset = cx.event_flags == no_set ? 24.0 : cx.set_hour;

        cx.body = Body::moon;
        rise_and_set_for_day();
        row.closeness = closeness_index(cx.last_lunar_parallax);
        row.moonrise = cx.event_flags == no_rise ? 0.0 : cx.rise_hour;
        row.moonset = cx.event_flags == no_set ? 24.0 : cx.set_hour;

        cx.day_base += 1.0;
    }
}
