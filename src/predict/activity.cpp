#include "predict/activity.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "pc/calendar.h"
#include "pc/zone.h"

namespace {

// Column after which the moon always counts as down, and the last column whose
// moon span can still be closed.
constexpr int kMoonLastUp = 637;
constexpr int kMoonLastClose = 638;
// Columns 1..20 feed the tide history but get no flood, ebb or extreme.
constexpr int kTideSettleColumns = 20;
constexpr int kColumnSeconds = 360;   // one column: 6 minutes

// The clock texts "%d:%2.2d" of every minute of a day, and its clock hours
// (hour + minute / 60.0).
struct ClockTexts {
    char text[24 * 60][kLabelBytes];
    double hours[24 * 60];
};

const ClockTexts& clock_texts() {
    static const ClockTexts texts = [] {
        ClockTexts t{};
        for (int m = 0; m < 24 * 60; ++m) {
            std::snprintf(t.text[m], kLabelBytes, "%d:%2.2d", m / 60, m % 60);
            t.hours[m] = m / 60 + (m % 60) / 60.0;
        }
        return t;
    }();
    return texts;
}

// Seconds `clock` is ahead of UTC at `t` (negative in the west).
int64_t local_offset_seconds(const ClockRule& clock, int64_t t) {
    const LocalTime lt = clock_local(clock, t);
    const int64_t local = int64_t{86400} * days_since_1970(lt.year, lt.month, lt.day) +
                          lt.hour * 3600 + lt.minute * 60 + lt.second;
    return local - t;
}

// The local clock of the chart's columns: one conversion at the first column
// and one at the last; when the two differ (the clocks change within the
// chart), the column where the new offset starts is searched for. The offset
// changes at most once in a chart's 64 hours.
struct ColumnClock {
    int64_t start;            // column 1, seconds since 1970 UTC
    int64_t offset_before;    // local minus UTC, seconds
    int64_t offset_after;
    int change_column;        // first column on offset_after

    ColumnClock(const ClockRule& clock, int64_t start_time, int last_column, int column_seconds)
        : start(start_time) {
        offset_before = local_offset_seconds(clock, start);
        const auto time_of = [&](int column) { return start + int64_t{column - 1} * column_seconds; };
        offset_after = last_column > 1 ? local_offset_seconds(clock, time_of(last_column)) : offset_before;
        change_column = last_column + 1;
        if (offset_after == offset_before) return;
        int lo = 1, hi = last_column;   // lo has offset_before, hi offset_after
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            (local_offset_seconds(clock, time_of(mid)) == offset_before ? lo : hi) = mid;
        }
        change_column = hi;
    }

    // Local seconds since 1970 of `column` at time t.
    int64_t local(int column, int64_t t) const {
        return t + (column < change_column ? offset_before : offset_after);
    }
};

// Whole days and the seconds into the day of local seconds since 1970.
inline int64_t floor_days(int64_t seconds) {
    return seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
}

// Adds `amount` (score points) to activity[first .. last], within lowest .. 639.
void add_window(float* activity, int first, int last, int lowest, double amount) {
    first = std::max(first, lowest);
    last = std::min(last, kActivityColumns - 1);
    for (int j = first; j <= last; ++j) activity[j] = static_cast<float>(activity[j] + amount);
}

// True when the moon counts as up at clock hour t (hours) at `column`.
bool moon_is_up(int column, double t, const DayEvents& row) {
    if (column > kMoonLastUp || row.moon_all_day == AllDay::down) return false;
    if (row.moon_all_day == AllDay::up) return true;
    if (row.moonrise < row.moonset) return row.moonrise <= t && t <= row.moonset;
    return t < row.moonset || t > row.moonrise;
}

// True when the sun counts as up at clock hour t: between its rise and set, or
// far north, where it can set after midnight and rise again, outside them.
bool sun_is_up(double t, const DayEvents& row) {
    if (row.sun_all_day != AllDay::crosses) return row.sun_all_day == AllDay::up;
    if (row.sunrise <= row.sunset) return row.sunrise <= t && t <= row.sunset;
    return t <= row.sunset || t >= row.sunrise;
}

// Hours of daylight of the day.
double daylight_hours(const DayEvents& row) {
    if (row.sun_all_day != AllDay::crosses) return row.sun_all_day == AllDay::up ? 24.0 : 0.0;
    if (row.sunrise <= row.sunset) return row.sunset - row.sunrise;
    return 24.0 - (row.sunrise - row.sunset);
}

// The running state of the column pass: the local clock of the columns, the
// tide's history and the moon and sun spans open so far. Each step is one
// part of a column's work, in the order the pass takes them.
struct ColumnPass {
    Prediction& p;
    ColumnMarks& mark;
    ColumnMarks* const each;   // the marks of every column, asked only when there are any
    float* const activity;
    const ClockTexts& texts;
    const ColumnClock clock;

    // The local day and the second of that day, stepped column by column and
    // worked out afresh at the first column and where the offset changes.
    int64_t today = 0;
    int second_of_day = 0;
    int minute_of_day = 0;   // second_of_day / 60: a column is six whole minutes
    int yday = 0;
    // The tide of the two columns before.
    float prev_h = 0.0f, prev2_h = 0.0f;
    int prev_pix = 0;
    // The open spans: their first column and its day; the last moonset's column.
    int16_t moon_start = 0, moon_start_day = 0, last_moonset = 0, sun_start = 0, sun_start_day = 0;

    ColumnPass(Prediction& prediction, ColumnMarks& marks, ColumnMarks* every_column)
        : p(prediction),
          mark(marks),
          each(every_column),
          activity(prediction.activity_raw),
          texts(clock_texts()),
          clock(prediction.clock, prediction.start_time, prediction.column_count, kColumnSeconds) {}

    // The local clock at column i (time: its UTC seconds): the column's label
    // and the day the species are rated for.
    void step_clock(int i, int64_t time) {
        const int64_t day_before = today;
        if (i == 1 || i == clock.change_column) {
            const int64_t local = clock.local(i, time);
            today = floor_days(local);
            second_of_day = static_cast<int>(local - today * 86400);
            minute_of_day = second_of_day / 60;
        } else {
            second_of_day += kColumnSeconds;
            minute_of_day += kColumnSeconds / 60;
            if (second_of_day >= 86400) {
                second_of_day -= 86400;
                minute_of_day -= 24 * 60;
                ++today;
            }
        }
        if (i == 1 || today != day_before) {
            const CivilDate date = date_after_1970(static_cast<long>(today));
            yday = day_of_year(date.year, date.month, date.day);
        }
        std::memcpy(p.labels[i - 1], texts.text[minute_of_day], kLabelBytes);
        p.evaluation_day = yday + 2;
    }

    // The tide's bonus at column i (k: pixels per foot): ebb 3, flood 5, none
    // in the first columns, which only start the history.
    void add_tide_bonus(int i, float k) {
        const float h = p.tide_ft[i];
        const int pix = static_cast<int>(double{h} * k);
        if (i > kTideSettleColumns) {
            // Ebb adds 3, flood 5, chosen without a branch (adding 0.0
            // leaves the float as it is: activity is never -0 here).
            const bool ebb = pix - prev_pix >= 2, flood = prev_pix - pix >= 2;
            activity[i] = static_cast<float>(activity[i] + (ebb ? 3.0 : flood ? 5.0 : 0.0));
            if (each) {
                if (ebb || flood) each->on_tide_shade(i, pix, flood);
                if ((prev_h > h && prev_h > prev2_h) || (prev_h < h && prev_h < prev2_h)) each->on_extreme(i - 1);
            }
        }
        prev_pix = pix;
        if (each) each->on_tide_point(i, pix);
        prev2_h = prev_h;
        prev_h = h;
    }

    // The moon at column i, clock hour t, on day d of the events: a span opens
    // where it is up; where it closes, the windows of its rise, its set, its
    // middle and the middle since the last set.
    void moon_span(int i, double t, int d) {
        const DayEvents& row = p.events[d];
        if (moon_is_up(i, t, row)) {
            if (each) each->on_moon_up(i);
            if (moon_start == 0) {
                moon_start = static_cast<int16_t>(i);
                moon_start_day = static_cast<int16_t>(d);
            }
        } else if (moon_start != 0 && i <= kMoonLastClose) {
            mark.on_moon_span_closed(moon_start, moon_start_day, i, d);
            const double c_start = p.events[moon_start_day].closeness;
            add_window(activity, moon_start - 8, moon_start + 7, 1, (c_start / 2 + 0.25) * 6);
            add_window(activity, i - 8, i + 7, 1, (row.closeness / 2.0 + 0.5) * 5);
            if (i < 639) {
                const int m = (moon_start + i) / 2;
                add_window(activity, m - 8, m + 7, 1, (1 - c_start / 2) * 6);
            }
            if (last_moonset != 0 && moon_start < 639) {
                const int m = (moon_start + last_moonset) / 2;
                add_window(activity, m - 8, m + 7, 1, (1 - c_start / 2) * 5);
            }
            last_moonset = static_cast<int16_t>(i);
            moon_start = 0;
        }
    }

    // The sun at column i, clock hour t, on day d: a span opens where it is
    // up; where it closes, the windows of its rise and its set.
    void sun_span(int i, double t, int d) {
        const DayEvents& row = p.events[d];
        if (sun_is_up(t, row)) {
            if (each) each->on_sun_up(i);
            if (sun_start == 0) {
                sun_start = static_cast<int16_t>(i);
                sun_start_day = static_cast<int16_t>(d);
            }
        } else if (sun_start != 0) {
            mark.on_sun_span_closed(sun_start, sun_start_day, i, d);
            if (sun_start > 1) add_window(activity, sun_start - 5, sun_start + 5, 0, 5.0);
            add_window(activity, i - 5, i + 5, 0, 2.0);
            sun_start = 0;
        }
    }

    // After the last column: the rise window of a sun span still open.
    void close_sun_span() {
        if (sun_start != 0) add_window(activity, sun_start - 5, sun_start + 5, 0, 5.0);
    }
};

}  // namespace

float day_baseline(const DayEvents& row) {
    const double lit = row.illumination / 100.0;
    const float phase = static_cast<float>(lit < 0.5 ? 2 * (0.5 - lit) : 2 * (lit - 0.5));
    double season = (daylight_hours(row) - 10) / 2;
    if (season < 0) season = 0;
    return static_cast<float>(phase + season);
}

float tide_pixels_per_foot(const ChartGeometry& geometry, float scale_top_ft, int ratio_percent) {
    float k = static_cast<float>(geometry.tide_span_px / double{scale_top_ft});
    k = static_cast<float>(double{k} * 480 / geometry.max_y);
    k = static_cast<float>(k * (ratio_percent / 100.0));
    return k;
}

bool run_column_pass(Prediction& p, const ChartGeometry& geometry, ColumnMarks* marks) {
    ColumnMarks no_marks;
    ColumnPass pass(p, marks ? *marks : no_marks, marks);
    const DayEvents (&rows)[4] = p.events;
    const bool tide = tide_shown(geometry);
    const float k = tide ? p.pixels_per_foot : 0.0f;

    int d = 0;
    float baseline = day_baseline(rows[0]);
    int64_t time = p.start_time;
    for (int i = 1; i <= p.column_count; ++i, time += kColumnSeconds) {
        if (pass.each && pass.each->break_requested()) return false;
        p.activity_raw[i] += baseline;
        pass.step_clock(i, time);
        if (tide) pass.add_tide_bonus(i, k);

        const int hour = pass.minute_of_day / 60, minute = pass.minute_of_day % 60;
        if (minute == 0 && hour % 2 == 0) {
            if (hour == 0 && d < 3) {
                d += 1;
                baseline = day_baseline(rows[d]);
            }
            pass.mark.on_hour_mark(i, hour, d);
        }

        const double t = pass.texts.hours[pass.minute_of_day];
        pass.moon_span(i, t, d);
        pass.sun_span(i, t, d);
    }
    pass.close_sun_span();
    return true;
}

void smooth_activity(Prediction& p, const ChartGeometry& geometry, ColumnMarks* marks) {
    ColumnMarks no_marks;
    ColumnMarks& mark = marks ? *marks : no_marks;
    // Two buffers in turn; entries 0, 1, 638 and 639 of the kernel's output are
    // never written, so they are 0 from the second pass on.
    double buffers[2][kActivityColumns];
    double* b = buffers[0];
    buffers[1][0] = buffers[1][1] = buffers[1][kActivityColumns - 2] = buffers[1][kActivityColumns - 1] = 0.0;
    for (int j = 0; j < kActivityColumns; ++j) b[j] = p.activity_raw[j] / 20.0;
    for (int pass = 0; pass < 5; ++pass) {
        mark.blink();
        double* __restrict out = buffers[(pass + 1) % 2];
        const double* __restrict in = b;
        for (int j = 2; j <= kActivityColumns - 3; ++j) {
            double c = in[j - 2] * 0.1;
            c += in[j - 1] * 0.2;
            c += in[j] * 0.4;
            c += in[j + 1] * 0.2;
            c += in[j + 2] * 0.1;
            out[j] = c;
        }
        if (pass == 0) b[0] = b[1] = b[kActivityColumns - 2] = b[kActivityColumns - 1] = 0.0;
        b = out;
    }
    const double plot = geometry.plot_height_px * (tide_shown(geometry) ? 1.0 : 1.5);
    for (int j = 0; j < kActivityColumns; ++j) p.activity[j] = static_cast<float>(b[j] * plot);
    mark.blink();
}
