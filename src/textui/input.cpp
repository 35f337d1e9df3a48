// Line input and prompts: the text field, the number field (whose arrows may
// drive the date calendar), the number within a range, and the one-key question.
#include "textui/input.h"

#include <cstdio>
#include <cstring>

#include "pc/keyboard.h"
#include "pc/video.h"
#include "textui/menus.h"
#include "textui/screen.h"

constexpr int kFieldAttr = 0x4E;     // text field: yellow on red
constexpr int kNumberAttr = 0x6F;    // number field: bright white on brown
constexpr int kMaxFieldWidth = 255;

static const int16_t kExitKeys[] = {kScanHome, kScanUp, kScanPgUp, kScanEnd, kScanDown,
                                    kScanPgDn, kScanAltQ, kScanAltE, kScanAltH};

// The text field being edited: its place, its text and the caret.
struct TextField {
    Window w;
    int16_t row, col, width;
    char text[kMaxFieldWidth + 1];
    int len;
    int caret;
};

// Moves to offset within the text field.
static void field_goto(const TextField& f, int offset) {
    win_goto(f.w, f.row, static_cast<int16_t>(f.col + offset));
}

// Fills the field with dots and leaves it empty.
static void field_empty(TextField& f) {
    field_goto(f, 0);
    scr_put_char_repeat('.', kFieldAttr, f.width);
    f.len = 0;
    f.caret = 0;
    f.text[0] = '\0';
}

// Shows the default text in the field, the caret on its first character.
static void field_show_default(TextField& f, const char* default_text) {
    field_empty(f);
    std::strncpy(f.text, default_text, static_cast<size_t>(f.width));
    f.text[f.width] = '\0';
    f.len = static_cast<int>(std::strlen(f.text));
    scr_put_text(f.text, kFieldAttr);
    field_goto(f, 0);
}

// Writes the text from position `from` on, dots after its end up to `through`.
static void field_redraw(const TextField& f, int from, int through) {
    field_goto(f, from);
    for (int i = from; i <= through && i < f.width; ++i)
        scr_put_char_advance(i < f.len ? static_cast<uint8_t>(f.text[i]) : '.', kFieldAttr);
    field_goto(f, f.caret);
}

// Reads one key from the console: a plain code, or a scan code with *extended.
static int console_key(bool* extended) {
    const int c = kb_getch();
    *extended = c == 0;
    return c == 0 ? kb_getch() : c;
}

// Backspace: only at the end of the text, where it takes the last character.
static void field_backspace(TextField& f) {
    if (f.len == 0 || f.caret != f.len) {
        scr_beep();
        return;
    }
    --f.len;
    f.text[f.len] = '\0';
    f.caret = f.len;
    field_goto(f, f.caret);
    scr_put_char('.', kFieldAttr);
}

// A printable key at the caret: inserted (the last character falls off a full
// field) or typed over; a full field with the caret at its end refuses it.
static void field_type(TextField& f, int key, bool insert) {
    if (f.len == f.width && f.caret == f.len) {
        scr_beep();
        return;
    }
    if (insert && f.caret < f.len) {
        const int keep = f.len == f.width ? f.len - 1 : f.len;
        std::memmove(f.text + f.caret + 1, f.text + f.caret, static_cast<size_t>(keep - f.caret));
        f.text[f.caret] = static_cast<char>(key);
        f.len = keep + 1;
        f.text[f.len] = '\0';
        ++f.caret;
        field_redraw(f, 0, f.len - 1);
        return;
    }
    field_goto(f, f.caret);
    scr_put_char(key, kFieldAttr);
    f.text[f.caret] = static_cast<char>(key);
    if (f.caret == f.len) {
        ++f.len;
        f.text[f.len] = '\0';
    }
    ++f.caret;
    field_goto(f, f.caret);
}

// The cursor of insert mode (a half block) or of typing over (the normal one).
static void show_insert_cursor(bool insert) {
    if (!insert)
        scr_cursor_normal();
    else if (bios_video_mode() == 7)
        scr_cursor_shape(5, 13);
    else
        scr_cursor_shape(3, 7);
}

// An editing key given by its scan code: Alt+X, Alt+D, Insert, the arrows
// and Delete. False for any other key.
static bool field_edit_key(TextField& f, int scan, bool& insert, const char* default_text) {
    switch (scan) {
        case kScanAltX:
            field_empty(f);
            field_goto(f, 0);
            return true;
        case kScanAltD:
            field_show_default(f, default_text);
            return true;
        case kScanInsert:
            insert = !insert;
            show_insert_cursor(insert);
            return true;
        case kScanLeft:
            if (f.caret > 0) {
                --f.caret;
                field_goto(f, f.caret);
            }
            return true;
        case kScanRight:
            if (f.caret < f.len) {
                field_goto(f, f.caret);
                scr_put_char(static_cast<uint8_t>(f.text[f.caret]), kFieldAttr);
                ++f.caret;
                field_goto(f, f.caret);
            }
            return true;
        case kScanDelete:
            if (f.caret < f.len) {
                std::memmove(f.text + f.caret, f.text + f.caret + 1, static_cast<size_t>(f.len - f.caret));
                --f.len;
                field_redraw(f, f.caret, f.len);
            }
            return true;
        default:
            return false;
    }
}

static bool is_exit_key(int scan) {
    for (int16_t exit_key : kExitKeys)
        if (scan == exit_key) return true;
    return false;
}

// 0 for Enter, 27 for Escape or an exit key's scan code; out gets the text.
int16_t read_text_field(Window w, int16_t row, int16_t col, int16_t width, char* out,
                        const char* default_text) {
    TextField f = {};
    f.w = w;
    f.row = row;
    f.col = col;
    f.width = width < 0 ? 0 : width > kMaxFieldWidth ? kMaxFieldWidth : width;
    field_show_default(f, default_text);
    bool insert = false;
    bool first = true;   // the first character typed replaces the default

    for (;;) {
        bool extended;
        const int key = console_key(&extended);
        const bool was_first = first;
        first = false;
        if (extended) {
            if (field_edit_key(f, key, insert, default_text)) continue;
            if (is_exit_key(key)) {
                std::strcpy(out, f.text);
                return static_cast<int16_t>(key);
            }
            continue;
        }
        if (key == kKeyEscape || key == kKeyEnter) {
            std::strcpy(out, f.text);
            return key == kKeyEscape ? 27 : 0;
        }
        const bool printable = key >= 32 && key <= 126;
        if (!printable && key != kKeyBackspace) {
            scr_beep();
            continue;
        }
        if (was_first) field_empty(f);
        if (key == kKeyBackspace)
            field_backspace(f);
        else
            field_type(f, key, insert);
    }
}

// 0 for Enter (value in *out) or 27 for Escape.
int16_t read_number(Window w, int16_t row, int16_t col, int16_t width, int16_t* out,
                    int16_t default_value, NumberSteps* steps) {
    auto go = [&](int offset) { win_goto(w, row, static_cast<int16_t>(col + offset)); };
    auto blank = [&]() {
        go(0);
        scr_put_char_repeat(' ', kNumberAttr, width);
    };
    blank();
    char text[16];
    std::snprintf(text, sizeof text, "%d", default_value);
    scr_put_text(text, kNumberAttr);
    go(0);
    int len = 0;
    long value = 0;
    int direction = 0;
    if (steps) steps->step(0);

    for (;;) {
        const int key = read_key(true);
        const bool extended = key_extended != 0;
        if (!extended && key == kKeyEscape) return 27;
        if (!extended && key == kKeyEnter) {
            if (len > 0)
                *out = static_cast<int16_t>(value);
            else
                *out = direction != 0 ? steps->value() : default_value;
            return 0;
        }
        if (steps) {
            int d = 0;
            if (key == kScanUp) d = 1;
            else if (key == kScanRight) d = 2;
            else if (key == kScanDown) d = 3;
            else if (key == kScanLeft) d = 4;
            direction = d;
            if (d != 0) {
                steps->step(d);
                continue;
            }
        }
        if (extended) continue;
        if (key == kKeyBackspace) {
            if (len > 0) {
                --len;
                value /= 10;
                go(len);
                scr_put_char(' ', kNumberAttr);
            }
        } else if (key >= '0' && key <= '9') {
            if (len == 0) {
                blank();
                go(0);
            }
            if (len >= width) {
                scr_beep();
            } else {
                go(len);
                scr_put_char(key, kNumberAttr);
                value = value * 10 + (key - '0');
                if (value > 32767) value = 32767;
                ++len;
                go(len);
            }
        }
    }
}

// The value read within range (also in *out), or 127 for Escape.
int16_t read_number_in_range(Window w, int16_t row, int16_t col, int16_t width, int16_t* out,
                             int16_t min, int16_t max, int16_t default_value, NumberSteps* steps) {
    if (min == max) {
        *out = default_value;
        return default_value;
    }
    bool message = false;
    for (;;) {
        int16_t value = default_value;
        const int16_t code = read_number(w, row, col, width, &value, default_value, steps);
        if (message) {
            win_reframe(w, 1);
            message = false;
        }
        if (code == 27) return 127;
        const int lo = steps ? 1 : min;
        const int hi = steps ? steps->max_value() : max;
        if (value >= lo && value <= hi) {
            *out = value;
            return value;
        }
        win_footer(w, " Out of Range, Rekey ", 0);
        message = true;
    }
}

// The key pressed while message is shown.
int16_t ask_key(const char* message) {
    const int n = static_cast<int>(std::strlen(message));
    const Window w = win_open_shadowed(11, static_cast<int16_t>((76 - n) / 2), 13,
                                       static_cast<int16_t>((n + 80) / 2), 1);
    win_print_at(w, 0, 0, message);
    const int16_t key = read_key(false);
    win_close_shadowed(w);
    return key;
}
