#pragma once
// Test support for the chart: a headless PC whose scripted user types only
// once the chart shows its key prompt, a record of what the chart's status
// line and corner box showed, and the places the tests draw.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/drawing.h"
#include "chart/layout.h"
#include "chart/session.h"
#include "chart/startup.h"
#include "frontend/headless/headless.h"
#include "pc/clock.h"
#include "pc/frontend.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "places/current.h"
#include "places/tables.h"
#include "support/coastal_station.h"
#include "predict/prediction.h"
#include "textui/menus.h"

using Pixels = std::vector<uint8_t>;

// The PC's screen, on which run_chart draws; headless_install powers it on.
inline GrContext& gc = gr_screen();

// The graphics screen as it stands (640 x lines).
inline Pixels screen_pixels() {
    return Pixels(gr_pixels(gc), gr_pixels(gc) + kGrWidthPx * (gr_max_y(gc) + 1));
}
inline int pixel_of(const Pixels& p, int x, int y) { return p[static_cast<size_t>(y) * kGrWidthPx + x]; }

// True while the chart draws: graphics open and the key prompt not shown yet.
inline bool chart_drawing() {
    return gr_active(gc) && std::strcmp(gr_caption(gc, kGrCaptionStatus), chart_key_prompt) != 0;
}

// Wraps the headless front end: holds the script back at polls while the chart
// draws, and records the "Working" indicator and the screen at each prompt.
struct ChartFrontend : Frontend {
    Frontend* inner = nullptr;
    bool hold_while_drawing = true;
    std::function<void()> on_wait;      // optional, before each wait
    int wait_ms = 0;                    // the timeout of the wait on_wait is called for
    std::vector<int> working_shown;     // per draw: times "Working" appeared
    std::vector<Pixels> at_prompt;      // per draw: the screen when the prompt first showed
    int working_count = 0;
    bool working_was_on = false;
    bool prompt_was_on = false;

    void present() override { inner->present(); }
    void wait_input(int timeout_ms) override {
        record();
        wait_ms = timeout_ms;
        if (on_wait) on_wait();
        if (timeout_ms == 0 && hold_while_drawing && chart_drawing()) return;
        inner->wait_input(timeout_ms);
    }
    void record() {
        const bool working = std::strcmp(gr_caption(gc, kGrCaptionCorner), "Working") == 0;
        if (working && !working_was_on) ++working_count;
        working_was_on = working;
        const bool prompt = gr_active(gc) && !chart_drawing();
        if (prompt && !prompt_was_on) {
            working_shown.push_back(working_count);
            at_prompt.push_back(screen_pixels());
            working_count = 0;
        }
        prompt_was_on = prompt;
    }
};

class ChartTest : public ::testing::Test {
protected:
    ChartFrontend fe;

    void SetUp() override {
        headless_install();
        fe.inner = pc_frontend();
        pc_set_frontend(&fe);
        // The mouse as the program starts it.
        int16_t buttons = 0;
        mouse_reset(&buttons);
        mouse_event.flags = 0;
        mouse_set_handler(0x55, mouse_event_callback);
        mouse_set_ratio(48, 48);
    }
    void TearDown() override {
        pc_set_frontend(fe.inner);
        headless_uninstall();
    }

    // The inland place of the tests, 40°16' N 76°53' W, zone 5.
    static ChartRequest inland(int month, int day, int16_t mode = 0) {
        ChartRequest r = {};
        r.site = inland_site(4016, 7653, 5);
        r.date = {1994, static_cast<int16_t>(month - 1), static_cast<int16_t>(day)};
        std::strcpy(r.place_title, "Harrisburg");
        r.tide_mode = mode;
        return r;
    }
    // A coastal station as choosing it from the menus gives it.
    static ChartRequest station(const char* name, int month, int day, int16_t mode = 3) {
        ChartRequest r = {};
        r.site = coastal_station_site(name);
        EXPECT_NE(r.site.tide_table, nullptr) << "no station " << name;
        r.date = {1994, static_cast<int16_t>(month - 1), static_cast<int16_t>(day)};
        std::strcpy(r.place_title, name);
        r.tide_mode = mode;
        return r;
    }
    // The chart as drawn before the first key, on a screen of `lines`.
    static Pixels picture(const ChartRequest& r, int lines = 480) {
        gr_select_adapter_lines(gc, lines);
        EXPECT_EQ(draw_chart_picture(gc, r).exit_code, 0);
        return screen_pixels();
    }
    // The prediction that chart draws.
    static Prediction prediction_of(const ChartRequest& r, int lines = 480) {
        Prediction p = {};
        EXPECT_TRUE(predict_chart(r.site, r.date, chart_geometry(639, static_cast<int16_t>(lines - 1), r.tide_mode), p));
        return p;
    }
    // The same chart shown at the keyboard (its waits, blinks and polls on
    // the front end) and left at its prompt; the screen as the prompt showed.
    Pixels shown(const ChartRequest& r, int lines = 480) {
        gr_select_adapter_lines(gc, lines);
        fe.at_prompt.clear();
        headless_key(27);
        EXPECT_EQ(run_chart(r).exit_code, 0);
        EXPECT_EQ(fe.at_prompt.size(), 1u);
        return fe.at_prompt.empty() ? Pixels{} : fe.at_prompt.back();
    }
};
