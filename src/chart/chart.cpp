#include "chart/chart.h"

#include "chart/chart_keys.h"
#include "chart/drawing.h"
#include "chart/startup.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"

namespace {

// What every way out of the chart resets.
ChartResult leave_chart(ChartSession& s, ChartResult result) {
    s.working = false;
    s.skip_astronomy = false;
    gr_close(s.gc);
    if (s.at_keyboard) break_clear();
    return result;
}

// Runs `draw` in graphics mode: a Ctrl-Break ends it as leaving the chart
// does, a graphics error with its message.
template <typename Draw>
ChartResult in_graphics(ChartSession& s, Draw draw) {
    try {
        start_graphics(s);
        draw();
    } catch (const ChartBreak&) {
        return leave_chart(s, {0, ""});
    } catch (const ChartFatal& fatal) {
        return leave_chart(s, {1, fatal.message});
    }
    return leave_chart(s, {0, ""});
}

}  // namespace

ChartResult run_chart(ChartSession& s) {
    break_clear();   // a Ctrl-Break outside the chart is not for it
    return in_graphics(s, [&] {
        for (;;) {
            draw_chart_screen(s);
            if (chart_key_loop(s) != ChartKeyResult::toggle_tide) break;
            s.tide_mode = static_cast<int16_t>(s.tide_mode ^ 1);
            gr_clear(s.gc);
            gr_set_caption(s.gc, kGrCaptionStatus, "");   // the captions go with the screen
            gr_set_caption(s.gc, kGrCaptionCorner, "");
            s.skip_astronomy = true;
            gr_set_write_mode(s.gc, kGrCopyPut);
        }
    });
}

ChartResult run_chart(const ChartRequest& request) {
    ChartSession session(gr_screen(), request, true);
    return run_chart(session);
}

ChartResult draw_chart_picture(GrContext& gc, const ChartRequest& request, Prediction* prediction) {
    ChartSession session(gc, request, false);
    const ChartResult result = in_graphics(session, [&] { draw_chart_screen(session); });
    if (prediction) *prediction = session.prediction;
    return result;
}
