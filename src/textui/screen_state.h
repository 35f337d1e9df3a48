#pragma once
// The screen layer's state, shared by the modules of this folder only.
#include <cstdint>

struct ScreenState {
    int text_attr;            // text and clearing
    int frame_attr;           // frames, separators, titles, footers
    uint16_t saved_cursor;    // row << 8 | col
    uint8_t* screen_buffer;   // scr_save_screen's 4000 bytes, null when none
    bool class_known;         // display class fixed at first use
    bool monochrome;
    int video_mode;
};

ScreenState& screen_state();
// Fixes the display class on first use; returns true for the monochrome class.
bool scr_detect_class();
// The screen layer's state back to its start (textui_reset): attributes 07h,
// the display class unknown, the saved screen released.
void scr_reset_state();
