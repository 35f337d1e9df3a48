#pragma once
// Entering graphics mode for the chart and what every chart step shares: the
// text style with its fatal check, the status line, the "Working" indicator
// and the corner box, the poll for Ctrl-Break and the waits.
#include <cstdint>
#include <string>

#include "chart/session.h"

// A Ctrl-Break seen at one of the chart's poll points. Thrown from there and
// caught by run_chart, which closes graphics mode and goes back to the menu.
struct ChartBreak {};

// A graphics error that ends the program: graphics mode is already closed;
// `message` is the line to print once the text screen is back ("" for none).
struct ChartFatal {
    std::string message;
};

// At the keyboard: polls it without reading a key and throws ChartBreak when
// a Ctrl-Break is pending. A picture's session has nothing to poll.
void chart_poll(ChartSession& s);
// At the keyboard: waits `ms` on the PC clock (the screen is presented
// meanwhile). A picture takes no time.
void chart_wait_ms(ChartSession& s, int ms);

// Links the drivers and fonts in, opens graphics mode by detection, clears the
// screen, records text_height, W and H, and sets the tide mode to the
// request's. Throws ChartFatal on a failure.
void start_graphics(ChartSession& s);

// The text style (font 0 8x8, 1 Triplex, 2 Small, 3 Sans Serif; direction 0;
// size 0 = user-scaled). Throws ChartFatal, graphics closed, when it fails.
void set_text_style(ChartSession& s, int font, int direction, int size);

// The chart's status line: the band under the title cleared, `message` in
// light red centred on it; leaves copy mode. A poll point.
void show_status(ChartSession& s, const char* message);

// Toggles the "Working" indicator in the corner box. A poll point.
void blink_working(ChartSession& s);

// The top-right box of "Working" and the time cursor's readout.
void clear_corner(ChartSession& s);
void show_corner(ChartSession& s, const char* text);
