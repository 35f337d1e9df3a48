// The interrupt 33h mouse driver: pointer position within its ranges, motion
// counters in mickeys at the set ratio, button state, and the event callback.
#include "pc/mouse.h"

namespace {

constexpr int kPixelsPerRatio = 8;   // the ratio counts mickeys per 8 pixels

struct MouseState {
    bool present;
    int x_px, y_px;                  // pointer, in the driver's virtual screen
    int x_min_px, x_max_px, y_min_px, y_max_px;
    int h_ratio, v_ratio;            // mickeys per 8 pixels
    int h_rest, v_rest;              // motion x ratio not yet counted (below 8)
    int h_mickeys, v_mickeys;        // counted since the last read
    int buttons;                     // bit 0 left, 1 right, 2 middle
    int mask;
    MouseCallback callback;
    int cursor_type, screen_mask, cursor_mask;
};

// Clamps `v` to lo..hi.
int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Driver defaults of function 00h (the 640 x 200 text-mode virtual screen);
// presence and buttons are left as they are.
void driver_defaults(MouseState& m) {
    m.x_px = 320;
    m.y_px = 100;
    m.x_min_px = 0;
    m.x_max_px = 639;
    m.y_min_px = 0;
    m.y_max_px = 199;
    m.h_ratio = 8;
    m.v_ratio = 16;
    m.h_rest = m.v_rest = 0;
    m.h_mickeys = m.v_mickeys = 0;
    m.mask = 0;
    m.callback = nullptr;
    m.cursor_type = m.screen_mask = m.cursor_mask = 0;
}

// Power-on state: no mouse, ranges and ratio as after function 00h.
MouseState initial_state() {
    MouseState m{};
    driver_defaults(m);
    return m;
}

MouseState mouse = initial_state();

// Calls the handler with the events that its mask selects, if any.
void report(int events) {
    int flags = events & mouse.mask;
    if (flags != 0 && mouse.callback)
        mouse.callback(flags, mouse.buttons, mouse.x_px, mouse.y_px);
}

// Adds `px` pixels of motion at `ratio` to a counter, keeping the remainder.
void count_mickeys(int px, int ratio, int* rest, int* mickeys) {
    int units = *rest + px * ratio;
    int whole = units / kPixelsPerRatio;
    *rest = units - whole * kPixelsPerRatio;
    *mickeys += whole;
}

}  // namespace

// True when a driver is present; resets it and gives the button count.
bool mousedrv_reset(int* buttons) {
    if (!mouse.present) {
        if (buttons) *buttons = 0;
        return false;
    }
    driver_defaults(mouse);
    if (buttons) *buttons = 3;
    return true;
}

// Confines the pointer horizontally to min_px..max_px (swapped if reversed).
void mousedrv_set_x_range(int min_px, int max_px) {
    if (min_px > max_px) { int t = min_px; min_px = max_px; max_px = t; }
    mouse.x_min_px = min_px;
    mouse.x_max_px = max_px;
    mouse.x_px = clamp(mouse.x_px, min_px, max_px);
}

// Confines the pointer vertically to min_px..max_px (swapped if reversed).
void mousedrv_set_y_range(int min_px, int max_px) {
    if (min_px > max_px) { int t = min_px; min_px = max_px; max_px = t; }
    mouse.y_min_px = min_px;
    mouse.y_max_px = max_px;
    mouse.y_px = clamp(mouse.y_px, min_px, max_px);
}

// Keeps the text pointer's definition; the pointer itself is never drawn.
void mousedrv_set_text_cursor(int type, int screen_mask, int cursor_mask) {
    mouse.cursor_type = type;
    mouse.screen_mask = screen_mask;
    mouse.cursor_mask = cursor_mask;
}

// Mickeys moved since the last call (right and down positive); zeroes the counters.
void mousedrv_read_motion(int* h_mickeys, int* v_mickeys) {
    if (h_mickeys) *h_mickeys = mouse.h_mickeys;
    if (v_mickeys) *v_mickeys = mouse.v_mickeys;
    mouse.h_mickeys = mouse.v_mickeys = 0;
}

// Installs the event handler for the events of `mask` (0: no calls).
void mousedrv_set_handler(int mask, MouseCallback cb) {
    mouse.mask = mask;
    mouse.callback = cb;
}

// Sets the mickeys counted per 8 pixels of motion (at least 1).
void mousedrv_set_ratio(int h_mickeys, int v_mickeys) {
    mouse.h_ratio = h_mickeys < 1 ? 1 : h_mickeys;
    mouse.v_ratio = v_mickeys < 1 ? 1 : v_mickeys;
}

// The pointer position in pixels.
void mousedrv_position(int* x_px, int* y_px) {
    if (x_px) *x_px = mouse.x_px;
    if (y_px) *y_px = mouse.y_px;
}

// Declares whether a mouse (and so a driver) is there.
void mousedrv_set_present(bool present) { mouse.present = present; }

// Motion from the front end: counts mickeys, moves the pointer within its
// ranges, and reports a move.
void mousedrv_move(int dx_px, int dy_px) {
    if (!mouse.present || (dx_px == 0 && dy_px == 0)) return;
    count_mickeys(dx_px, mouse.h_ratio, &mouse.h_rest, &mouse.h_mickeys);
    count_mickeys(dy_px, mouse.v_ratio, &mouse.v_rest, &mouse.v_mickeys);
    mouse.x_px = clamp(mouse.x_px + dx_px, mouse.x_min_px, mouse.x_max_px);
    mouse.y_px = clamp(mouse.y_px + dy_px, mouse.y_min_px, mouse.y_max_px);
    report(kMouseMoved);
}

// A button from the front end (0 left, 1 right, 2 middle): reports the change.
void mousedrv_button(int button, bool pressed) {
    static const int kPressed[3] = {kMouseLeftPressed, kMouseRightPressed, kMouseMiddlePressed};
    static const int kReleased[3] = {kMouseLeftReleased, kMouseRightReleased, kMouseMiddleReleased};
    if (!mouse.present || button < 0 || button > 2) return;
    int bit = 1 << button;
    if (((mouse.buttons & bit) != 0) == pressed) return;
    mouse.buttons ^= bit;
    report(pressed ? kPressed[button] : kReleased[button]);
}

// Back to power-on: no mouse, driver defaults, no buttons held.
void mousedrv_power_on() { mouse = initial_state(); }

// Button state: bit 0 left, 1 right, 2 middle.
int mousedrv_buttons() { return mouse.buttons; }
