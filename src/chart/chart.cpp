#include "chart/chart.h"

#include "chart/chart_keys.h"
#include "chart/drawing.h"
#include "chart/layout.h"
#include "chart/startup.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"

namespace {

// What every way out of the chart resets.
ChartResult leave_chart(ChartResult result) {
    chart_state.skip_astronomy = false;
    gr_close();
    break_clear();
    return result;
}

// Runs `draw` in graphics mode: a Ctrl-Break ends it as leaving the chart
// does, a graphics error with its message.
template <typename Draw>
ChartResult in_graphics(const ChartRequest& request, Draw draw) {
    try {
        start_graphics(request.tide_mode);
        draw();
    } catch (const ChartBreak&) {
        chart_state.working = false;
    } catch (const ChartFatal& fatal) {
        chart_state.working = false;
        return leave_chart({1, fatal.message});
    }
    return leave_chart({0, ""});
}

}  // namespace

ChartResult run_chart(const ChartRequest& request) {
    break_clear();   // a Ctrl-Break outside the chart is not for it
    return in_graphics(request, [&] {
        for (;;) {
            draw_chart_screen(request);
            if (chart_key_loop(request) != ChartKeyResult::toggle_tide) break;
            tide_mode = static_cast<int16_t>(tide_mode ^ 1);
            gr_clear();
            gr_set_caption(kGrCaptionStatus, "");   // the captions go with the screen
            gr_set_caption(kGrCaptionCorner, "");
            chart_state.skip_astronomy = true;
            gr_set_write_mode(kGrCopyPut);
        }
    });
}

ChartResult draw_chart_picture(const ChartRequest& request) {
    return in_graphics(request, [&] { draw_chart_screen(request); });
}
