// The key reader that merges keyboard and mouse, and the thin layer over the
// mouse driver that feeds it.
#include "textui/keys.h"

#include <cstdint>

#include "pc/keyboard.h"
#include "pc/mouse.h"

int16_t key_extended = 0;
volatile MouseEvent mouse_event = {0, 0, 0, 0};

// The next key from the keyboard or the mouse; sets key_extended.
int16_t read_key(bool use_motion) {
    int key = 0;
    int16_t sum_h = 0, sum_v = 0;
    while (key == 0) {
        const int event = mouse_event.flags;
        if (use_motion) {
            if (event == kMouseMoved) {
                int16_t h, v;
                mouse_read_motion(&h, &v);
                sum_h = static_cast<int16_t>(sum_h + h);
                sum_v = static_cast<int16_t>(sum_v + v);
            }
            key_extended = 1;
            if (sum_h < -30)
                key = kScanLeft;
            else if (sum_h > 30)
                key = kScanRight;
            else if (sum_v < -30)
                key = kScanUp;
            else if (sum_v > 30)
                key = kScanDown;
            else
                key_extended = 0;
        }
        if (event == kMouseLeftReleased) {
            key = kKeyEnter;
            key_extended = 0;
        } else if (event == kMouseRightReleased) {
            key = kKeyEscape;
            key_extended = 0;
        }
        mouse_event.flags = 0;
        if (kb_hit()) {
            const int c = kb_getch();
            if (c != 0) {
                key = c;
                key_extended = 0;
            } else {
                key = kb_getch();
                key_extended = 1;
            }
        }
    }
    return static_cast<int16_t>(key);
}

// Non-zero when a mouse driver answers; *buttons gets the button count.
int16_t mouse_reset(int16_t* buttons) {
    int n = 0;
    const bool installed = mousedrv_reset(&n);
    if (buttons) *buttons = static_cast<int16_t>(n);
    return installed ? -1 : 0;
}

// Confines the pointer horizontally.
void mouse_set_x_range(int16_t min, int16_t max) { mousedrv_set_x_range(min, max); }

// Confines the pointer vertically.
void mouse_set_y_range(int16_t min, int16_t max) { mousedrv_set_y_range(min, max); }

// Defines the text pointer.
void mouse_set_text_cursor(int16_t type, int16_t screen_mask, int16_t cursor_mask) {
    mousedrv_set_text_cursor(type, screen_mask, cursor_mask);
}

// The motion in mickeys since the last call.
void mouse_read_motion(int16_t* horizontal, int16_t* vertical) {
    int h = 0, v = 0;
    mousedrv_read_motion(&h, &v);
    *horizontal = static_cast<int16_t>(h);
    *vertical = static_cast<int16_t>(v);
}

// Installs callback for the events of mask; 0 stops the calls.
void mouse_set_handler(int16_t mask, void (*callback)(int, int, int, int)) {
    mousedrv_set_handler(mask, callback);
}

// Sets the mickeys per 8 pixels.
void mouse_set_ratio(int16_t horizontal, int16_t vertical) { mousedrv_set_ratio(horizontal, vertical); }

// Stores the driver's four words into mouse_event.
void mouse_event_callback(int flags, int buttons, int x, int y) {
    mouse_event.flags = static_cast<int16_t>(flags);
    mouse_event.buttons = static_cast<int16_t>(buttons);
    mouse_event.x = static_cast<int16_t>(x);
    mouse_event.y = static_cast<int16_t>(y);
}
