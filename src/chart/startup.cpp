#include "chart/startup.h"

#include <cstdio>

#include "pc/clock.h"
#include "pc/graphics.h"
#include "pc/graphics_text.h"
#include "pc/keyboard.h"

namespace {

// The corner box, the same on every screen kind: left and right from W, top, bottom.
constexpr int kCornerLeftFromW = 66;
constexpr int kCornerRightFromW = 2;
constexpr int kCornerTextFromW = 34;
constexpr int kCornerTop = 18;
constexpr int kCornerBottom = 25;

constexpr int kStatusColor = 12;
constexpr int kWorkingColor = 15;

// The fatal message of a graphics error.
[[noreturn]] void graphics_error(int code) {
    char line[120];
    std::snprintf(line, sizeof line, " Graphics System Error: %s\n", gr_error_message(code));
    throw ChartFatal{line};
}

}  // namespace

void chart_poll(ChartSession& s) {
    if (!s.at_keyboard) return;
    kb_poll();
    if (break_pending()) throw ChartBreak{};
}

void chart_wait_ms(ChartSession& s, int ms) {
    if (s.at_keyboard) clock_delay_ms(ms);
}

void start_graphics(ChartSession& s) {
    GrContext& gc = s.gc;
    if (gr_install_driver(gc, kGrEgaVga) < 0 || gr_install_driver(gc, kGrCga) < 0 ||
        gr_install_font(gc, kGrTriplexFont) < 0 || gr_install_font(gc, kGrSansSerifFont) < 0 ||
        gr_install_font(gc, kGrSmallFont) < 0)
        throw ChartFatal{""};
    gr_init(gc, kGrDetect, 0, "");
    if (const int code = gr_result(gc); code != kGrOk) graphics_error(code);
    gr_clear(gc);
    s.text_height_px = static_cast<int16_t>(gr_text_height(gc, "H"));
    s.screen_max_x = static_cast<int16_t>(gr_max_x(gc));
    s.screen_max_y = static_cast<int16_t>(gr_max_y(gc));
    s.screen_kind = screen_kind_for(s.screen_max_y);
    s.tide_mode = s.request.tide_mode;
}

void set_text_style(ChartSession& s, int font, int direction, int size) {
    gr_result(s.gc);
    gr_set_text_style(s.gc, font, direction, size);
    if (const int code = gr_result(s.gc); code != kGrOk) {
        gr_close(s.gc);
        graphics_error(code);
    }
}

void show_status(ChartSession& s, const char* message) {
    chart_poll(s);
    GrContext& gc = s.gc;
    const ChartLayout& row = chart_layout(s);
    gr_set_write_mode(gc, kGrCopyPut);
    gr_bar(gc, 1, row.status_top, s.screen_max_x - 1, row.status_bottom);
    gr_set_color(gc, kStatusColor);
    gr_text_xy(gc, s.screen_max_x / 2, row.status_top, message);
    gr_set_caption(gc, kGrCaptionStatus, message);
}

void blink_working(ChartSession& s) {
    chart_poll(s);
    gr_set_color(s.gc, kWorkingColor);
    if (s.working) {
        clear_corner(s);
        s.working = false;
    } else {
        show_corner(s, "Working");
        s.working = true;
    }
}

void clear_corner(ChartSession& s) {
    gr_bar(s.gc, s.screen_max_x - kCornerLeftFromW, kCornerTop, s.screen_max_x - kCornerRightFromW, kCornerBottom);
    gr_set_caption(s.gc, kGrCaptionCorner, "");
}

void show_corner(ChartSession& s, const char* text) {
    gr_text_xy(s.gc, s.screen_max_x - kCornerTextFromW, kCornerTop, text);
    gr_set_caption(s.gc, kGrCaptionCorner, text);
}
