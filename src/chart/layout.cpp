#include "chart/layout.h"

// One line per field, in declaration order: kind 0, kind 1, kind 2.
static constexpr int16_t layout_columns[24][3] = {
    { -76, -122, -183},   // tide_span
    {   0,    3,    4},   // subtitle_size
    {  18,   41,   49},   // status_top
    {  25,   48,   56},   // status_bottom
    {  25,   62,   70},   // axis_title_y
    {  31,   67,   75},   // extreme_tick_top
    {  33,   71,   79},   // rule_y
    {  34,   72,   80},   // hour_tick_top
    {  35,   76,   84},   // short_tick_bottom
    {  36,   81,   89},   // mark_label_y
    {  37,   86,   94},   // digit_label_y
    {  44,   91,   99},   // midnight_top
    { 110,  194,  263},   // tide_zero_y
    { 153,  244,  366},   // plot_height
    { 171,  309,  439},   // moon_label_y
    { 177,  316,  446},   // plot_bottom
    { 179,  318,  448},   // moon_bar_top
    { 178,  319,  449},   // moon_text_y
    { 185,  327,  457},   // moon_bar_bottom
    { 186,  328,  458},   // sun_bar_top
    { 185,  329,  459},   // sun_text_y
    { 191,  337,  467},   // sun_bar_bottom
    { 192,  338,  468},   // bottom_rule_y
    { 192,  340,  470},   // moon_line_y
};

// The layout row of screen kind `kind`, read down its column of the table.
static constexpr ChartLayout layout_row(int kind) {
    const auto v = [kind](int field) { return layout_columns[field][kind]; };
    return {v(0),  v(1),  v(2),  v(3),  v(4),  v(5),  v(6),  v(7),
            v(8),  v(9),  v(10), v(11), v(12), v(13), v(14), v(15),
            v(16), v(17), v(18), v(19), v(20), v(21), v(22), v(23)};
}

const ScreenKindRow screen_kinds[kScreenKindCount] = {
    {ScreenKind::lines200, 200, "200-line", layout_row(0)},
    {ScreenKind::lines350, 350, "350-line", layout_row(1)},
    {ScreenKind::lines480, 480, "480-line", layout_row(2)},
};

ScreenKind screen_kind_for(int16_t max_y) {
    if (max_y > 350) return ScreenKind::lines480;
    if (max_y > 200) return ScreenKind::lines350;
    return ScreenKind::lines200;
}

ChartGeometry chart_geometry(int16_t max_x, int16_t max_y, int16_t mode) {
    const ChartLayout& row = screen_kind_row(screen_kind_for(max_y)).layout;
    return {max_x, max_y, row.tide_span, row.plot_height, mode};
}
