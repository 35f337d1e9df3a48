#pragma once
// Screen geometry of the chart: the vertical layout of each screen kind and
// the kind of a screen.
#include <cstdint>

#include "predict/records.h"

// Vertical positions (y, pixels from the top) and sizes of the chart, one row
// per screen kind.
struct ChartLayout {
    int16_t tide_span;          // tide zero line to top of the tide axis (negative = up)
    int16_t subtitle_size;      // Triplex character size of the subtitle (0 = user-scaled)
    int16_t status_top;
    int16_t status_bottom;      // also the y of the day labels
    int16_t axis_title_y;
    int16_t extreme_tick_top;
    int16_t rule_y;
    int16_t hour_tick_top;
    int16_t short_tick_bottom;
    int16_t mark_label_y;
    int16_t digit_label_y;
    int16_t midnight_top;
    int16_t tide_zero_y;
    int16_t plot_height;        // pixel height of a full activity score
    int16_t moon_label_y;
    int16_t plot_bottom;        // base line of the activity curve
    int16_t moon_bar_top;
    int16_t moon_text_y;
    int16_t moon_bar_bottom;
    int16_t sun_bar_top;
    int16_t sun_text_y;
    int16_t sun_bar_bottom;
    int16_t bottom_rule_y;
    int16_t moon_line_y;
};
static_assert(sizeof(ChartLayout) == 48);

// The three screens the chart is drawn on (CGA, EGA and VGA), numbered 0..2.
enum class ScreenKind : int16_t { lines200, lines350, lines480 };
constexpr int kScreenKindCount = 3;

// A screen kind: its height, its name and its chart layout.
struct ScreenKindRow {
    ScreenKind kind;
    int16_t lines;        // pixel rows; the maximum y is lines - 1
    const char* name;     // "200-line"
    ChartLayout layout;
};
extern const ScreenKindRow screen_kinds[kScreenKindCount];

inline const ScreenKindRow& screen_kind_row(ScreenKind kind) { return screen_kinds[static_cast<int>(kind)]; }
inline int16_t screen_kind_max_y(ScreenKind kind) { return static_cast<int16_t>(screen_kind_row(kind).lines - 1); }

// The screen kind of a screen whose maximum y is max_y.
ScreenKind screen_kind_for(int16_t max_y);

// The prediction's view of a screen of maximum x and y with the tide mode.
ChartGeometry chart_geometry(int16_t max_x, int16_t max_y, int16_t mode);
