#pragma once
// The activity curve: the column pass over the chart's 6-minute columns, and
// its smoothing and scaling to pixel heights.
#include <cstdint>

#include "astro/events.h"

constexpr int kActivityColumns = 640;
constexpr int kLabelBytes = 6;

// Activity score per chart column; after smooth_activity(), pixel heights above
// the plot's base line. The chart's frame step clears it before every pass.
extern float activity[kActivityColumns];

// Column labels of the last pass: slot i - 1 holds the clock time of column i
// ("16:00", "0:06").
extern char column_labels[kActivityColumns][kLabelBytes];

// What the chart draws during the column pass, called at the step where the
// mark belongs. Columns are chart columns (x pixels); pix is a tide height in
// pixels of a 480-line screen (negative = up).
struct ColumnMarks {
    virtual ~ColumnMarks() = default;
    virtual void on_tide_shade(int /*column*/, int /*pix*/, bool /*flood*/) {}
    virtual void on_extreme(int /*column*/) {}             // high or low water at this column
    virtual void on_tide_point(int /*column*/, int /*pix*/) {}
    virtual void on_hour_mark(int /*column*/, int /*hour*/, int /*day_index*/) {}
    virtual void on_moon_up(int /*column*/) {}
    virtual void on_moon_span_closed(int /*start*/, int /*start_day*/, int /*column*/, int /*day_index*/) {}
    virtual void on_sun_up(int /*column*/) {}
    virtual void on_sun_span_closed(int /*start*/, int /*column*/, int /*day_index*/) {}
    virtual void blink() {}                                 // the "Working" indicator
};

// Sets every activity value to 0.
void clear_activity();

// The season and moon-phase level (score points) of one day's events.
float day_baseline(const DayEvents& row);

// Pixels of a 480-line screen per foot of station tide, for the current screen
// kind, R and the place's height ratio.
float tide_pixels_per_foot();

// Walks columns 1 .. W-1 for app's month and day over the four event rows,
// adding every bonus into `activity` and calling `marks` (may be null). In tide
// mode it consumes one tide_height_step() per column. Returns false when a
// Ctrl-Break was pending at a column; the pass then stops there.
bool run_column_pass(const DayEvents (&rows)[4], ColumnMarks* marks);

// Zero-based day of the year of the last column of the last pass, plus 2: the
// day the species are rated for.
int evaluation_day();

// Five passes of the five-point kernel, then scaling to pixel heights; blinks
// through `marks` (may be null) six times in all.
void smooth_activity(ColumnMarks* marks);
