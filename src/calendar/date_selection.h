#pragma once
// The date of the predictions: today's month and day at start-up, the month
// menu and the one-month calendar of entry B. set_today and run_date_selection
// are declared in shell/entries.h, move_day in textui/input.h.
#include <cstdint>

// Returns the weekday (0 = Sunday .. 6 = Saturday) of day 1 of `month`
// (0 = January) of program_year, by the Gregorian calendar.
int16_t first_weekday(int16_t month);

// Recomputes the first weekday and draws app.month's grid (month name,
// weekday header, six week rows) in the attribute in force.
void draw_calendar();
