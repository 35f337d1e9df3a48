#pragma once
// The activity curve: the column pass over the chart's 6-minute columns, and
// its smoothing and scaling to pixel heights.
#include "predict/records.h"

// The season and moon-phase level (score points) of one day's events.
float day_baseline(const DayEvents& row);

// Pixels of a 480-line screen per foot of station tide, for the geometry, R
// (feet) and the place's height ratio (percent).
float tide_pixels_per_foot(const ChartGeometry& geometry, float scale_top_ft, int ratio_percent);

// Walks columns 1 .. p.column_count from p.start_time over the four rows of
// p.events, adding every bonus into p.activity_raw (which the caller clears),
// writing p.labels and p.evaluation_day, and calling `marks` (may be null).
// With the tide shown it reads p.tide_ft and p.pixels_per_foot. Returns false
// when marks asked for a break at a column; the pass then stops there.
bool run_column_pass(Prediction& p, const ChartGeometry& geometry, ColumnMarks* marks);

// Five passes of the five-point kernel over p.activity_raw, then scaling to
// pixel heights into p.activity; blinks through `marks` (may be null) six times.
void smooth_activity(Prediction& p, const ChartGeometry& geometry, ColumnMarks* marks);
