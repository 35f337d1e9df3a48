#pragma once
// The drawing of one chart: frame and title, the marks of the column pass,
// the moon line, the scale with the species list, the activity curve and the
// key prompt.
#include <string>

#include "chart/session.h"
#include "predict/records.h"

// The status line while the chart waits for keys.
extern const char chart_key_prompt[];

// One complete draw on the session's open graphics screen, from a cleared
// screen up to the key prompt: computes the prediction into s.prediction
// (reusing the last draw's events when s.skip_astronomy is set) and draws it
// as it goes. Throws ChartBreak on a Ctrl-Break, ChartFatal on a graphics
// error.
void draw_chart_screen(ChartSession& s);

// The label of the day `days_after` the date (0 or 1) on the time axis, from
// `clock` (the site's, pc/zone.h): "am Sat Jan 01 pm".
std::string chart_day_label(const CivilDate& date, int days_after, const ClockRule& clock);

// The moon's phase line of the chosen date and the day after from the four
// rows of events ("Moon is FULL and nearest and 99% illuminated ...").
std::string moon_line_text(const DayEvents (&rows)[4]);
// Draws it at the bottom of the chart.
void draw_moon_line(ChartSession& s, const DayEvents (&rows)[4]);

// The vertical scale, the sea-level lines (tide shown) or the species list,
// from a prediction whose column pass is done.
void draw_scale(ChartSession& s, const Prediction& p);
