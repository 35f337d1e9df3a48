#pragma once
// Overlapping text windows with saved backgrounds, a stack of up to 25, any of
// which can be raised; optional drop shadows. Inner positions count from the
// first cell inside the frame.
#include <cstdint>

using Window = int16_t;            // 0..24, -1 none or failure
constexpr int kMaxWindows = 25;

struct WindowRecord {
    int16_t top, bottom, left, right;   // outer rectangle, frame included
    int16_t cur_row, cur_col;           // window cursor, inner coordinates
    int16_t first_scroll_row;
    int16_t last_row;                   // last inner row
    int16_t style;                      // 0: no frame
    int16_t attr;
    int16_t frame_attr;
    int16_t below, above;               // stack neighbours, -1 none
    int16_t in_use;
    int16_t framed;
    uint8_t* background;                // (rows * cols) cells of two bytes
};

void   win_set_colors(int text_attr, int frame_attr);
Window win_open(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style);
Window win_open_shadowed(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style);
int16_t win_close(Window w);                 // 0; -1 when no window is open
int16_t win_close_shadowed(Window w);        // as win_close, shadow removed first
int16_t win_activate(Window w);              // 1; -1 when no window is open
void   win_goto(Window w, int16_t row, int16_t col);
int16_t win_print(Window w, const char* text);   // 0; -1 for a bad handle
void   win_print_at(Window w, int16_t row, int16_t col, const char* text);
void   win_scroll(Window w, int16_t direction, int16_t lines);  // 0 up, 1 down; 0 lines blanks
void   win_clear(Window w);
// Placement: 0 centred on the whole width, 1 left, 2 right.
void   win_title(Window w, const char* text, int16_t placement);
void   win_footer(Window w, const char* text, int16_t placement);
void   win_separator(Window w, int16_t row);
int16_t win_reframe(Window w, int16_t style);    // 1; -1 for an unframed window
int16_t win_last_row(Window w);
int16_t win_last_col(Window w);

Window win_current();                            // top of the stack, -1 none
int16_t win_open_count();                        // open windows
const WindowRecord* win_record(Window w);        // null for a handle out of 0..24

// Frees every window record without drawing (textui_reset).
void win_reset_all();
