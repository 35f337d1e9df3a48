#pragma once
// The chart display: graphics mode, the chart of one place and date, its keys.
// The main menu's entry C calls run_chart; the batch tool draws the same chart
// into a picture with draw_chart_picture.
#include <cstdint>
#include <string>

#include "predict/prediction.h"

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
};

// How a chart ended.
struct ChartResult {
    // 0: left (a key, the mouse or Ctrl-Break); 1: a graphics error ends the
    // program with this exit code, graphics mode closed.
    int exit_code;
    std::string message;      // the error's line for stdout, "" for none
};

// Enters graphics mode, draws the chart and runs its keys until the user leaves;
// Ctrl-Break at any point leaves as well. Graphics mode is closed on return.
ChartResult run_chart(const ChartRequest& request);

// Draws the chart of `request` as run_chart shows it before the first key
// (no time cursor) and closes graphics mode; the pixels stay readable
// (gr_pixels) for a picture.
ChartResult draw_chart_picture(const ChartRequest& request);
