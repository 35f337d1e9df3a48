#pragma once
// The mouse driver of interrupt 33h: reset, pointer ranges, text pointer,
// motion counters in mickeys, the event mask and callback, the mickey ratio.

// Event flags passed to the callback.
enum : int {
    kMouseMoved = 1, kMouseLeftPressed = 2, kMouseLeftReleased = 4,
    kMouseRightPressed = 8, kMouseRightReleased = 16,
    kMouseMiddlePressed = 32, kMouseMiddleReleased = 64,
};

using MouseCallback = void (*)(int flags, int buttons, int x, int y);

// Function 00h: true when a driver answers; *buttons gets the button count.
// Resets ranges, ratio (8 x 16), the handler and the counters.
bool mousedrv_reset(int* buttons);
void mousedrv_set_x_range(int min_px, int max_px);        // 07h
void mousedrv_set_y_range(int min_px, int max_px);        // 08h
void mousedrv_set_text_cursor(int type, int screen_mask, int cursor_mask); // 0Ah
void mousedrv_read_motion(int* h_mickeys, int* v_mickeys);// 0Bh, since the last call
void mousedrv_set_handler(int mask, MouseCallback cb);    // 0Ch; mask 0 stops the calls
void mousedrv_set_ratio(int h_mickeys, int v_mickeys);    // 0Fh: mickeys per 8 pixels
void mousedrv_position(int* x_px, int* y_px);

// Front-end side. A front end that has a mouse declares it present; motion is
// in pixels of the virtual 640-wide screen (one text cell = 8 pixels).
void mousedrv_set_present(bool present);
void mousedrv_move(int dx_px, int dy_px);
void mousedrv_button(int button, bool pressed);           // 0 left, 1 right, 2 middle
// Back to power-on: no mouse present, driver defaults, no buttons held (tests).
void mousedrv_power_on();
int mousedrv_buttons();                                   // bit 0 left, 1 right, 2 middle
