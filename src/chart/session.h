#pragma once
// One chart being shown: what it is drawn for (ChartRequest), the graphics
// context it is drawn on, and everything its steps share while it lasts:
// the screen size and kind, the tide mode, the flags, the time cursor and the
// prediction of the last draw. run_chart and draw_chart_picture own one.
#include <cstdint>
#include <string>

#include "chart/layout.h"
#include "pc/graphics.h"
#include "pc/print_service.h"
#include "predict/records.h"

// What a chart is drawn for.
struct ChartRequest {
    Site site;
    CivilDate date;           // its year titles the chart
    char place_title[32];     // the place as the title shows it (display form)
    // The tide mode the chart starts in, from starting_tide_mode (3 for a
    // tide station, 2 for one with the tide hidden, 0 for other places; 1 is
    // an inland place after 'T').
    int16_t tide_mode;
    // Where 'P' prints: the printer model (0..123) and the output, a name of
    // the port menu ("LPT1".."LPT3", "COM1".."COM4" or "Fmmdd.DAT").
    int16_t printer_index;
    char port_name[10];
    // Or a printer of the print service ("" for none): a queue's name or an
    // IPP address, which 'P' sends the chart to as a page.
    std::string printer_queue = "";
};

// The time cursor: its column and whether its line is on the screen. The
// cursor starts at column 638 without a line; the first move draws it.
struct ChartCursor {
    int16_t column;
    bool drawn;
};

struct ChartSession {
    GrContext& gc;
    const ChartRequest& request;
    // A person at the keyboard: the poll points read it for Ctrl-Break and the
    // chart's waits take their time. A picture has neither, and touches no
    // state outside its session and context.
    bool at_keyboard;
    int16_t screen_max_x = 639;   // W
    int16_t screen_max_y = 479;   // H
    ScreenKind screen_kind = ScreenKind::lines480;   // screen_kind_for H
    // 3: tide shown; 0: place without tide; 2 and 1: the same after the 'T' key.
    int16_t tide_mode = 0;
    int16_t text_height_px = 8;   // height of "H" in the 8x8 font right after start-up
    bool working = false;         // "Working" is in the corner box
    bool skip_astronomy = false;  // the next draw reuses the events (the redraw of 'T')
    ChartCursor cursor = {638, false};
    Prediction prediction = {};   // the last draw's; its labels are the cursor's readout
    // The last page 'P' sent to the print service, until its outcome is on
    // the status line.
    PrintSendHandle print_send = nullptr;

    ChartSession(GrContext& context, const ChartRequest& what, bool keyboard)
        : gc(context), request(what), at_keyboard(keyboard) {}
};

// The layout row of the session's screen kind.
inline const ChartLayout& chart_layout(const ChartSession& s) { return screen_kind_row(s.screen_kind).layout; }
// True when the tide is shown (tide mode 3).
inline bool tide_shown(const ChartSession& s) { return s.tide_mode == 3; }
// The prediction's view of the session's screen and tide mode.
inline ChartGeometry chart_geometry(const ChartSession& s) {
    return chart_geometry(s.screen_max_x, s.screen_max_y, s.tide_mode);
}
