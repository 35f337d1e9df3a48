#pragma once
// The chart's keys: the time cursor moved by the arrows and the mouse, 'P' to
// print, 'T' to show or hide the tide, and leaving.
#include "chart/session.h"

// Why the key loop returned.
enum class ChartKeyResult {
    leave,         // any other key, an extended key but the arrows, a mouse button,
                   // or a key but 'P' after a printer that wasn't ready
    toggle_tide,   // 'T': redraw with the lowest bit of the tide mode flipped
};

// Runs until the user leaves the chart or asks for the tide redraw; 'P'
// prints the screen on the request's printer and output. A poll point:
// throws ChartBreak on a Ctrl-Break.
ChartKeyResult chart_key_loop(ChartSession& s);

// The 'P' key: when the printer is ready (or the output is serial or the date
// file) prints the screen and returns true, the chart staying; otherwise
// blinks the reason on the status line, asks again and retries on 'P'.
// False when another key answered: the chart is left. With a printer of the
// print service the screen goes to it as a page in the background: the
// status line says "NAME: sending ..." and the keys go on at once.
bool print_key(ChartSession& s);

// Shows the outcome of the page being sent, once it is known ("NAME: sent",
// or "NAME: " and why not, on the status line). Called by the key loop.
void show_print_outcome(ChartSession& s);

// Moves the time cursor by `delta` columns (XOR line off at the old column, on
// at the new one) and shows the new column's time in the corner box.
void move_cursor(ChartSession& s, int delta);
