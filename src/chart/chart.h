#pragma once
// The chart display: graphics mode, the chart of one place and date, its keys.
// The main menu's entry C calls run_chart; the batch tool and the web server
// draw the same chart into a picture with draw_chart_picture.
#include <string>

#include "chart/session.h"
#include "pc/graphics.h"

// How a chart ended.
struct ChartResult {
    // 0: left (a key, the mouse or Ctrl-Break); 1: a graphics error ends the
    // program with this exit code, graphics mode closed.
    int exit_code;
    std::string message;      // the error's line for stdout, "" for none
};

// Enters graphics mode on the PC's screen (gr_screen()), draws the chart and
// runs its keys until the user leaves; Ctrl-Break at any point leaves as
// well. Graphics mode is closed on return.
ChartResult run_chart(const ChartRequest& request);
// The same on a session the caller holds (at the keyboard), which keeps the
// last draw's prediction and cursor afterwards.
ChartResult run_chart(ChartSession& session);

// Draws the chart of `request` on `gc` as run_chart shows it before the
// first key (no time cursor) and closes graphics mode; the pixels stay
// readable (gr_pixels) for a picture. No keyboard, no waits and no state
// outside `gc`: pictures can be drawn on several threads at once, each on a
// context of its own. The draw's prediction goes to `prediction` if given.
ChartResult draw_chart_picture(GrContext& gc, const ChartRequest& request, Prediction* prediction = nullptr);
