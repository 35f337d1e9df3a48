// The window stack: up to 25 overlapping windows, each holding the screen cells
// it covers, raised and closed in any order by lifting the windows above it.
#include "textui/windows.h"

#include <cstdlib>
#include <cstring>

#include "pc/video.h"
#include "textui/screen.h"
#include "textui/screen_state.h"

struct Shadow {
    uint8_t* right_strip;
    uint8_t* bottom_strip;
    uint8_t* scratch;
};

static WindowRecord windows[kMaxWindows];
static Shadow shadows[kMaxWindows];
static Window current = -1;
static int16_t last_index = -1;

// True for an open handle.
static bool valid(Window w) { return w >= 0 && w < kMaxWindows && windows[w].in_use; }

// Bytes of a window's rectangle.
static size_t rect_bytes(const WindowRecord& r) {
    return static_cast<size_t>(r.bottom - r.top + 1) * static_cast<size_t>(r.right - r.left + 1) * 2;
}

// Exchanges the window's rectangle on the screen with its background buffer:
// lifting a shown window and laying back a lifted one are the same exchange.
static void swap_with_screen(Window x, uint8_t* scratch) {
    WindowRecord& r = windows[x];
    scr_save_rect(r.top, r.left, r.bottom, r.right, scratch);
    scr_restore_rect(r.top, r.left, r.bottom, r.right, r.background);
    std::memcpy(r.background, scratch, rect_bytes(r));
}

// Moves the hardware cursor to the window's own cursor, without raising it.
static void place_cursor(Window w) {
    WindowRecord& r = windows[w];
    int16_t row = static_cast<int16_t>(r.top + r.cur_row + r.framed);
    if (row >= r.bottom) row = static_cast<int16_t>(r.bottom - r.framed);
    int16_t col = static_cast<int16_t>(r.left + r.cur_col + r.framed);
    if (col >= r.right) col = static_cast<int16_t>(r.right - r.framed);
    scr_set_cursor(row, col);
    r.cur_row = static_cast<int16_t>(row - r.top - r.framed);
    r.cur_col = static_cast<int16_t>(col - r.left - r.framed);
}

// Frees every window record and buffer without drawing.
void win_reset_all() {
    for (int i = 0; i < kMaxWindows; ++i) {
        std::free(windows[i].background);
        std::free(shadows[i].right_strip);
        std::free(shadows[i].bottom_strip);
        std::free(shadows[i].scratch);
        windows[i] = {};
        shadows[i] = {};
    }
    current = -1;
    last_index = -1;
}

// Sets text_attr and frame_attr, each fitted, for the next windows.
void win_set_colors(int text_attr, int frame_attr) {
    ScreenState& s = screen_state();
    scr_fit_attr(&text_attr);
    scr_fit_attr(&frame_attr);
    s.text_attr = text_attr;
    s.frame_attr = frame_attr;
}

// A new window on top of the stack, or -1 when 25 are open or memory is short.
Window win_open(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style) {
    ScreenState& s = screen_state();
    scr_fit_attr(&s.text_attr);
    scr_fit_attr(&s.frame_attr);
    if (last_index >= kMaxWindows - 1) return -1;
    if (last_index < 0)
        for (auto& r : windows) r.in_use = 0;
    Window w = 0;
    while (windows[w].in_use) ++w;

    WindowRecord r = {};
    r.top = top;
    r.bottom = bottom;
    r.left = left;
    r.right = right;
    r.style = style;
    r.attr = static_cast<int16_t>(s.text_attr);
    r.frame_attr = static_cast<int16_t>(s.frame_attr);
    r.below = current;
    r.above = -1;
    r.in_use = 1;
    r.framed = style != 0 ? 1 : 0;
    r.last_row = static_cast<int16_t>(bottom - top - 2 * r.framed);
    r.background = static_cast<uint8_t*>(std::calloc(rect_bytes(r), 1));
    if (!r.background) return -1;

    std::free(windows[w].background);
    windows[w] = r;
    ++last_index;
    if (current >= 0) windows[current].above = w;
    current = w;

    scr_save_rect(top, left, bottom, right, r.background);
    bios_scroll_up(0, static_cast<uint8_t>(r.attr), top, left, bottom, right);
    if (r.framed) {
        const int saved = s.frame_attr;
        s.frame_attr = r.frame_attr;
        scr_frame(top, left, bottom, right, style);
        s.frame_attr = saved;
    }
    win_goto(w, 0, 0);
    return w;
}

// Bytes of each shadow buffer of a window.
static size_t shadow_bytes(const WindowRecord& r) {
    int a = (r.right - r.left) * 4;
    int b = (r.bottom - r.top) * 8;
    int need_right = (r.bottom - r.top + 1) * 4;
    int need_bottom = (r.right - r.left - 1) * 2;
    int n = a > b ? a : b;
    if (need_right > n) n = need_right;
    if (need_bottom > n) n = need_bottom;
    return static_cast<size_t>(n > 0 ? n : 1);
}

// Saves one shadow strip and shows its cells in 07h.
static void shade(int16_t top, int16_t left, int16_t bottom, int16_t right, uint8_t* saved,
                  uint8_t* scratch) {
    if (bottom < top || right < left) return;
    const size_t n = static_cast<size_t>(bottom - top + 1) * static_cast<size_t>(right - left + 1) * 2;
    scr_save_rect(top, left, bottom, right, saved);
    std::memcpy(scratch, saved, n);
    for (size_t i = 1; i < n; i += 2) scratch[i] = 0x07;
    scr_restore_rect(top, left, bottom, right, scratch);
}

// win_open with a drop shadow, or -1.
Window win_open_shadowed(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style) {
    WindowRecord probe = {};
    probe.top = top;
    probe.bottom = bottom;
    probe.left = left;
    probe.right = right;
    const size_t n = shadow_bytes(probe);
    Shadow sh = {static_cast<uint8_t*>(std::calloc(n, 1)), static_cast<uint8_t*>(std::calloc(n, 1)),
                 static_cast<uint8_t*>(std::calloc(n, 1))};
    Window w = -1;
    if (sh.right_strip && sh.bottom_strip && sh.scratch) w = win_open(top, left, bottom, right, style);
    if (w < 0) {
        std::free(sh.right_strip);
        std::free(sh.bottom_strip);
        std::free(sh.scratch);
        return -1;
    }
    shadows[w] = sh;
    shade(static_cast<int16_t>(top + 1), static_cast<int16_t>(right + 1), static_cast<int16_t>(bottom + 1),
          static_cast<int16_t>(right + 2), sh.right_strip, sh.scratch);
    shade(static_cast<int16_t>(bottom + 1), static_cast<int16_t>(left + 2), static_cast<int16_t>(bottom + 1),
          right, sh.bottom_strip, sh.scratch);
    return w;
}

// 0 after taking the window off the screen and freeing it; -1 when none is open.
int16_t win_close(Window w) {
    if (current < 0) return -1;
    if (!valid(w)) return -1;
    uint8_t* scratch = static_cast<uint8_t*>(std::malloc(kTextBytes));
    if (!scratch) return -1;
    WindowRecord& r = windows[w];
    for (Window x = current; x != w && x >= 0; x = windows[x].below) swap_with_screen(x, scratch);
    scr_restore_rect(r.top, r.left, r.bottom, r.right, r.background);
    const Window above = r.above;
    if (w == current) {
        current = r.below;
        if (current >= 0) windows[current].above = -1;
    } else {
        if (r.below >= 0) windows[r.below].above = r.above;
        if (r.above >= 0) windows[r.above].below = r.below;
    }
    --last_index;
    r.in_use = 0;
    std::free(r.background);
    r.background = nullptr;
    for (Window x = above; x >= 0; x = windows[x].above) swap_with_screen(x, scratch);
    if (current >= 0)
        place_cursor(current);
    else
        scr_set_cursor(0, 0);
    std::free(scratch);
    return 0;
}

// win_close after removing the window's shadow.
int16_t win_close_shadowed(Window w) {
    if (!valid(w)) return -1;
    Shadow& sh = shadows[w];
    const WindowRecord& r = windows[w];
    if (sh.right_strip) {
        scr_restore_rect(static_cast<int16_t>(r.top + 1), static_cast<int16_t>(r.right + 1),
                         static_cast<int16_t>(r.bottom + 1), static_cast<int16_t>(r.right + 2), sh.right_strip);
        if (r.right >= r.left + 2)
            scr_restore_rect(static_cast<int16_t>(r.bottom + 1), static_cast<int16_t>(r.left + 2),
                             static_cast<int16_t>(r.bottom + 1), r.right, sh.bottom_strip);
    }
    std::free(sh.right_strip);
    std::free(sh.bottom_strip);
    std::free(sh.scratch);
    sh = {};
    return win_close(w);
}

// 1 after bringing the window to the top; -1 when none is open.
int16_t win_activate(Window w) {
    if (current < 0) return -1;
    if (last_index == 0 || w == current) return 1;
    if (!valid(w)) return -1;
    uint8_t* scratch = static_cast<uint8_t*>(std::malloc(kTextBytes));
    if (!scratch) return -1;
    WindowRecord& r = windows[w];
    for (Window x = current; x >= 0; x = windows[x].below) {
        swap_with_screen(x, scratch);
        if (x == w) break;
    }
    const Window above = r.above;
    if (r.below >= 0) windows[r.below].above = r.above;
    if (r.above >= 0) windows[r.above].below = r.below;
    for (Window x = above; x >= 0; x = windows[x].above) swap_with_screen(x, scratch);
    swap_with_screen(w, scratch);
    const Window top = current;
    windows[top].above = w;
    r.below = top;
    r.above = -1;
    current = w;
    place_cursor(w);
    std::free(scratch);
    return 1;
}

// Moves the window's cursor to inner (row, col), pulled back inside, and the hardware cursor with it.
void win_goto(Window w, int16_t row, int16_t col) {
    if (!valid(w)) return;
    win_activate(w);
    windows[w].cur_row = row;
    windows[w].cur_col = col;
    place_cursor(w);
}

// Inner column index of the window's last column.
static int16_t last_col_of(const WindowRecord& r) {
    return static_cast<int16_t>(r.right - r.left - 2 * r.framed);
}

// Starts a new line as a line feed does: column 0, next row or a scroll.
static void new_line(Window w) {
    WindowRecord& r = windows[w];
    r.cur_col = 0;
    if (r.cur_row == r.last_row)
        win_scroll(w, 0, 1);
    else
        ++r.cur_row;
}

// 0 after writing text at the window's cursor with wrapping and scrolling; -1 for a bad handle.
int16_t win_print(Window w, const char* text) {
    if (!valid(w)) return -1;
    win_activate(w);
    ScreenState& s = screen_state();
    const int saved_attr = s.text_attr;
    WindowRecord& r = windows[w];
    s.text_attr = r.attr;
    win_goto(w, r.cur_row, r.cur_col);
    for (const char* p = text; *p; ++p) {
        const uint8_t c = static_cast<uint8_t>(*p);
        switch (c) {
            case 9:
                if (r.cur_col + 8 <= last_col_of(r))
                    r.cur_col = static_cast<int16_t>(r.cur_col + 8);
                else
                    r.cur_col = 0;
                win_goto(w, r.cur_row, r.cur_col);
                break;
            case 10:
                new_line(w);
                win_goto(w, r.cur_row, r.cur_col);
                break;
            case 12:
                win_clear(w);
                break;
            case 13:
                r.cur_col = 0;
                win_goto(w, r.cur_row, r.cur_col);
                break;
            default:
                scr_put_char_advance(c, r.attr);
                if (r.cur_col >= last_col_of(r)) {
                    new_line(w);
                    win_goto(w, r.cur_row, r.cur_col);
                } else {
                    ++r.cur_col;
                }
                break;
        }
    }
    win_goto(w, r.cur_row, r.cur_col);
    s.text_attr = saved_attr;
    return 0;
}

// win_goto, then win_print.
void win_print_at(Window w, int16_t row, int16_t col, const char* text) {
    win_goto(w, row, col);
    win_print(w, text);
}

// Scrolls the window's scrolling region up (0) or down (1); 0 lines blanks it.
void win_scroll(Window w, int16_t direction, int16_t lines) {
    if (!valid(w)) return;
    win_activate(w);
    const WindowRecord& r = windows[w];
    const int top = r.top + r.framed + r.first_scroll_row;
    const int bottom = r.top + r.framed + r.last_row;
    const int left = r.left + r.framed;
    const int right = r.right - r.framed;
    if (direction == 0)
        bios_scroll_up(lines, static_cast<uint8_t>(r.attr), top, left, bottom, right);
    else
        bios_scroll_down(lines, static_cast<uint8_t>(r.attr), top, left, bottom, right);
}

// Blanks the scrolling region and moves to its first row.
void win_clear(Window w) {
    if (!valid(w)) return;
    win_scroll(w, 0, 0);
    win_goto(w, windows[w].first_scroll_row, 0);
}

// Writes a title or footer text into the top or bottom frame line.
static void frame_text(Window w, const char* text, int16_t placement, bool top) {
    if (!valid(w)) return;
    win_activate(w);
    const WindowRecord& r = windows[w];
    if (!r.framed) return;
    const int len = static_cast<int>(std::strlen(text));
    int col;
    if (placement == 1)
        col = r.left + 2;
    else if (placement == 2)
        col = r.right - 2 - len;
    else
        col = r.left + (r.right - r.left + 1 - len) / 2;
    scr_set_cursor(top ? r.top : r.bottom, static_cast<int16_t>(col));
    scr_put_text(text, r.frame_attr);
    scr_set_cursor(30, 0);
}

// Writes text into the top frame line.
void win_title(Window w, const char* text, int16_t placement) { frame_text(w, text, placement, true); }

// Writes text into the bottom frame line.
void win_footer(Window w, const char* text, int16_t placement) { frame_text(w, text, placement, false); }

// Draws a separator across the window at inner row.
void win_separator(Window w, int16_t row) {
    if (!valid(w)) return;
    win_activate(w);
    const WindowRecord& r = windows[w];
    ScreenState& s = screen_state();
    const int saved = s.frame_attr;
    s.frame_attr = r.frame_attr;
    scr_separator(static_cast<int16_t>(r.top + r.framed + row), r.left, r.right, r.style);
    s.frame_attr = saved;
}

// 1 after redrawing the frame in style; -1 for an unframed window.
int16_t win_reframe(Window w, int16_t style) {
    if (!valid(w)) return -1;
    win_activate(w);
    WindowRecord& r = windows[w];
    if (!r.framed) return -1;
    r.style = style;
    ScreenState& s = screen_state();
    const int saved = s.frame_attr;
    s.frame_attr = r.frame_attr;
    scr_frame(r.top, r.left, r.bottom, r.right, style);
    s.frame_attr = saved;
    return 1;
}

// The last inner row index.
int16_t win_last_row(Window w) { return valid(w) ? windows[w].last_row : -1; }

// The last inner column index.
int16_t win_last_col(Window w) { return valid(w) ? last_col_of(windows[w]) : -1; }

// The top window, -1 when none is open.
Window win_current() { return current; }

// The number of open windows.
int16_t win_open_count() { return static_cast<int16_t>(last_index + 1); }

// The record of a handle, null out of 0..24.
const WindowRecord* win_record(Window w) {
    return w >= 0 && w < kMaxWindows ? &windows[w] : nullptr;
}
