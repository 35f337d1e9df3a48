#pragma once
// The key reader that merges keyboard and mouse (keys.cpp), the key codes it
// gives, and the thin layer over the mouse driver that feeds it.
#include <cstdint>

// Key codes.
constexpr int16_t kKeyEnter = 13, kKeyEscape = 27, kKeyBackspace = 8;
constexpr int16_t kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;

// 1 when the last key from read_key was an extended key (a scan code).
extern int16_t key_extended;

// Waits (without spinning) for a key from the keyboard or the mouse: a plain key's
// code, or an extended key's scan code with key_extended = 1. With use_motion,
// mouse motion of more than 30 mickeys gives an arrow key; a left click gives
// Enter and a right click Escape either way.
int16_t read_key(bool use_motion);

// The mouse driver. mouse_reset returns non-zero when a driver answers.
int16_t mouse_reset(int16_t* buttons);
void mouse_set_x_range(int16_t min, int16_t max);
void mouse_set_y_range(int16_t min, int16_t max);
void mouse_set_text_cursor(int16_t type, int16_t screen_mask, int16_t cursor_mask);
void mouse_read_motion(int16_t* horizontal, int16_t* vertical);   // mickeys since last call
void mouse_set_handler(int16_t mask, void (*callback)(int, int, int, int));
void mouse_set_ratio(int16_t horizontal, int16_t vertical);        // mickeys per 8 pixels
// Four words as the mouse driver passes them to the event callback.
struct MouseEvent {
    int16_t flags;     // 1 moved; 4 left, 16 right, 64 middle released ...
    int16_t buttons;
    int16_t x;
    int16_t y;
};
// The last mouse event, stored by mouse_event_callback and polled (and cleared)
// by read_key, the menus and the chart's keys.
extern volatile MouseEvent mouse_event;
// Stores the four words the driver passes into mouse_event.
void mouse_event_callback(int flags, int buttons, int x, int y);
