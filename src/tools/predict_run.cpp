/*
 * Computes the day events for app's date on first use and keeps serving them until predict_forget,
 * which must follow a change of app.
 */
#include "tools/predict_run.h"

#include <cmath>

#include "astro/chart_clock.h"
#include "astro/timecalc.h"
#include "shell/app_state.h"
#include "tools/output.h"
#include "tools/predict_model.h"

namespace {

bool events_ready = false;

}  // namespace

const DayEvents* predict_day_events() {
    if (!events_ready) {
        compute_day_events(chart_start_time(app.month, app.day));
        events_ready = true;
    }
    return day_events;
}

void predict_forget() {
    events_ready = false;
    prediction_forget();
}

std::string event_row_date(int row) {
    // Row 0 on the 1st asks for day 0; the trip through a day number gives the date.
    CalendarDate date =
        calendar_date(day_number(app.month + 1, app.day + (row - 1), program_year));
    return iso_date(date.year, date.month, static_cast<int>(std::floor(date.day)));
}
