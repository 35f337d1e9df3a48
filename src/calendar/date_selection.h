#pragma once
// The date of the predictions: today's month and day at start-up, the month
// menu and the one-month calendar of entry B.
#include <cstdint>

#include "pc/calendar.h"
#include "pc/zone.h"

// Sets the date's month and day to today's on `clock` (the PC clock of the
// program year) from the real-time clock; the year stays the program year.
void set_today(CivilDate& date, const ClockRule& clock);

// Entry B: the month menu and the calendar beside the day field. Escape in the
// month menu keeps the date as it was; the status lines are the caller's.
void run_date_selection(CivilDate& date);

// Returns the weekday (0 = Sunday .. 6 = Saturday) of day 1 of `month`
// (0 = January) of `year`, by the Gregorian calendar.
int16_t first_weekday(int year, int month);

// Recomputes the first weekday and draws the date's month grid (month name,
// weekday header, six week rows) in the attribute in force.
void draw_calendar(const CivilDate& date);

// The calendar step of the day field: 0 none, 1 a week back, 2 a day on, 3 a
// week on, 4 a day back; the selected day is date.day.
void move_day(CivilDate& date, int direction);
