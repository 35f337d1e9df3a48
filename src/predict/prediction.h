#pragma once
// One chart's prediction: the four days of events, the tide, the column pass,
// the smoothing and the species, as a function of what it is given. The chart,
// the batch tool and the tests all call predict_chart.
#include <cstdint>

#include "predict/records.h"

// The four rows of events of the chart of `site` for `date` (as predict_chart
// computes them), and the chart's first-column time in *start_time if given.
void predict_events(const Site& site, const CivilDate& date, DayEvents (&rows)[4],
                    int64_t* start_time = nullptr);

// Computes the chart of `site` for `date` on `geometry` into `out`, calling
// `marks` (may be null) on the way. With events_given, out.events already hold
// the four rows (the chart's redraw) and are not computed again. Returns false
// when marks asked for a break; `out` is then incomplete.
bool predict_chart(const Site& site, const CivilDate& date, const ChartGeometry& geometry,
                   Prediction& out, ColumnMarks* marks = nullptr, bool events_given = false);
