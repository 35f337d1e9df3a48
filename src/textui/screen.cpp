// Screen cells, attributes, cursor, frames and rectangles over the BIOS video
// services and the text memory of the PC layer.
#include "textui/screen.h"

#include <cstdlib>
#include <cstring>

#include "pc/speaker.h"
#include "pc/video.h"
#include "textui/screen_state.h"

static ScreenState state = {0x07, 0x07, 0, nullptr, false, false, 3};

// The screen layer's state record.
ScreenState& screen_state() { return state; }

// Frame characters per style: horizontal, vertical, then the corners
// top-left, top-right, bottom-left, bottom-right (code page 437).
struct FrameChars {
    uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
};
static const FrameChars kFrames[] = {
    //  horiz vert  TL    TR    BL    BR
    {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},   // 1  ─ │ ┌ ┐ └ ┘
    {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},   // 2  ═ │ ╒ ╕ ╘ ╛
    {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},   // 3  ═ ║ ╔ ╗ ╚ ╝
    {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},   // 4  ─ ║ ╓ ╖ ╙ ╜
    {'-',  '|',  '+',  '+',  '+',  '+' },   // 5
};

// Separator characters per style: left end, line, right end.
struct SeparatorChars {
    uint8_t left, line, right;
};
static const SeparatorChars kSeparators[] = {
    {0xC3, 0xC4, 0xB4},   // 1  ├ ─ ┤
    {0xC6, 0xCD, 0xB5},   // 2  ╞ ═ ╡
    {0xCC, 0xCD, 0xB9},   // 3  ╠ ═ ╣
    {0xC7, 0xC4, 0xB6},   // 4  ╟ ─ ╢
    {'+',  '-',  '+' },   // 5
};

// The frame characters of a style; other values draw that character all round.
static FrameChars frame_chars(int16_t style) {
    if (style >= 1 && style <= 5) return kFrames[style - 1];
    uint8_t c = static_cast<uint8_t>(style);
    return {c, c, c, c, c, c};
}

// True for the monochrome class; asks the BIOS for the mode the first time only.
bool scr_detect_class() {
    if (!state.class_known) {
        state.video_mode = bios_video_mode();
        state.monochrome = state.video_mode == 7 || state.video_mode == 0 || state.video_mode == 2;
        state.class_known = true;
    }
    return state.monochrome;
}

// True when the display class is monochrome.
bool scr_is_monochrome() { return scr_detect_class(); }

// Moves the hardware cursor of page 0.
void scr_set_cursor(int16_t row, int16_t col) { bios_set_cursor(row, col); }

// Writes one cell at the cursor; the cursor stays.
void scr_put_char(int ch, int attr) {
    bios_write_char_attr(static_cast<uint8_t>(ch), static_cast<uint8_t>(attr), 1);
}

// Writes one cell at the cursor and moves the cursor one column right.
void scr_put_char_advance(int ch, int attr) {
    scr_put_char(ch, attr);
    int row, col;
    bios_get_cursor(&row, &col);
    bios_set_cursor(row, col + 1);
}

// Writes count copies of a cell from the cursor on; the cursor stays.
void scr_put_char_repeat(int ch, int attr, int16_t count) {
    if (count <= 0) return;
    bios_write_char_attr(static_cast<uint8_t>(ch), static_cast<uint8_t>(attr), count);
}

// Writes a NUL-terminated text cell by cell from the cursor.
void scr_put_text(const char* text, int attr) {
    for (const char* p = text; *p; ++p) scr_put_char_advance(static_cast<uint8_t>(*p), attr);
}

// Writes a text at (row, col) in text_attr.
void scr_put_text_at(int16_t row, int16_t col, const char* text) {
    scr_set_cursor(row, col);
    scr_put_text(text, state.text_attr);
}

// The BIOS video mode number.
int scr_video_mode() { return bios_video_mode(); }

// Blanks the whole screen in attr and homes the cursor.
void scr_clear(int attr) {
    bios_scroll_up(0, static_cast<uint8_t>(attr), 0, 0, kTextRows - 1, kTextCols - 1);
    scr_set_cursor(0, 0);
}

// Draws a frame on the rectangle's border in frame_attr.
void scr_frame(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style) {
    const FrameChars f = frame_chars(style);
    const int attr = state.frame_attr;
    scr_set_cursor(top, left);
    scr_put_char_advance(f.top_left, attr);
    for (int i = 0; i < right - left - 1; ++i) scr_put_char_advance(f.horizontal, attr);
    scr_put_char_advance(f.top_right, attr);
    for (int16_t r = static_cast<int16_t>(top + 1); r < bottom; ++r) {
        scr_set_cursor(r, left);
        scr_put_char(f.vertical, attr);
        scr_set_cursor(r, right);
        scr_put_char(f.vertical, attr);
    }
    scr_set_cursor(bottom, left);
    scr_put_char_advance(f.bottom_left, attr);
    for (int i = 0; i < right - left - 1; ++i) scr_put_char_advance(f.horizontal, attr);
    scr_put_char(f.bottom_right, attr);
}

// Draws a separator on row from left to right in frame_attr.
void scr_separator(int16_t row, int16_t left, int16_t right, int16_t style) {
    SeparatorChars s;
    if (style >= 1 && style <= 5) {
        s = kSeparators[style - 1];
    } else {
        uint8_t c = static_cast<uint8_t>(style);
        s = {c, c, c};
    }
    const int attr = state.frame_attr;
    scr_set_cursor(row, left);
    scr_put_char_advance(s.left, attr);
    for (int i = 0; i < right - left - 1; ++i) scr_put_char_advance(s.line, attr);
    scr_put_char(s.right, attr);
}

// The text attribute: set (fitted) to attr, or only read with -1.
int scr_set_attr(int attr) {
    if (attr == -1) return state.text_attr;
    scr_fit_attr(&attr);
    state.text_attr = attr;
    state.frame_attr = attr;
    return attr;
}

// The current frame attribute.
int scr_get_frame_attr() { return state.frame_attr; }

// Fits an attribute to a monochrome display: normal, reverse or black, intensity and blink kept.
void scr_fit_attr(int* attr) {
    if (!scr_detect_class()) return;
    const int a = *attr & 0xFF;
    int fg = a & 0x07;
    int bg = a & 0x70;
    if (fg == 0) {
        bg = bg ? 0x70 : 0;
    } else if (fg == 7) {
        bg = 0;
    } else {
        fg = 7;
    }
    if (bg == 0x70) {
        fg = 0;
    } else {
        bg = 0;
    }
    *attr = bg + fg + (a & 0x88);
}

// Sets the cursor's scan lines.
void scr_cursor_shape(int start_line, int end_line) { bios_set_cursor_shape(start_line, end_line); }

// The normal cursor: scan lines 6..7, or 12..13 in mode 7.
void scr_cursor_normal() {
    if (bios_video_mode() == 7)
        scr_cursor_shape(12, 13);
    else
        scr_cursor_shape(6, 7);
}

// Turns the cursor off.
void scr_cursor_hide() { scr_cursor_shape(0x20, 0); }

// The hardware cursor position.
void scr_get_cursor(int16_t* row, int16_t* col) {
    int r, c;
    bios_get_cursor(&r, &c);
    *row = static_cast<int16_t>(r);
    *col = static_cast<int16_t>(c);
}

// The cursor position as row << 8 | col, also kept as saved_cursor.
uint16_t scr_save_cursor() {
    int r, c;
    bios_get_cursor(&r, &c);
    state.saved_cursor = static_cast<uint16_t>(((r & 0xFF) << 8) | (c & 0xFF));
    return state.saved_cursor;
}

// Moves the cursor to a packed position; 0 means saved_cursor.
void scr_restore_cursor(uint16_t position) {
    if (position == 0) position = state.saved_cursor;
    scr_set_cursor(static_cast<int16_t>(position >> 8), static_cast<int16_t>(position & 0xFF));
}

// Copies between the rectangle and the buffer. Cells that fall outside the
// screen are skipped (their buffer bytes are left as they are), so a window or
// shadow placed partly off the screen never touches memory beyond the text page.
static void copy_rect(int16_t top, int16_t left, int16_t bottom, int16_t right, uint8_t* buffer,
                      bool to_screen) {
    scr_detect_class();
    if (bottom < top || right < left) return;
    uint8_t* vm = video_memory();
    const int row_bytes = 2 * (right - left + 1);
    const int c0 = left < 0 ? 0 : left;
    const int c1 = right >= kTextCols ? kTextCols - 1 : right;
    for (int r = top; r <= bottom; ++r, buffer += row_bytes) {
        if (r < 0 || r >= kTextRows || c1 < c0) continue;
        uint8_t* screen = vm + r * kTextCols * 2 + c0 * 2;
        uint8_t* buf = buffer + (c0 - left) * 2;
        const size_t n = static_cast<size_t>(2 * (c1 - c0 + 1));
        if (to_screen)
            std::memcpy(screen, buf, n);
        else
            std::memcpy(buf, screen, n);
    }
}

// Copies the rectangle's cells into buffer, row by row.
void scr_save_rect(int16_t top, int16_t left, int16_t bottom, int16_t right, uint8_t* buffer) {
    copy_rect(top, left, bottom, right, buffer, false);
}

// Copies buffer back onto the rectangle.
void scr_restore_rect(int16_t top, int16_t left, int16_t bottom, int16_t right, const uint8_t* buffer) {
    copy_rect(top, left, bottom, right, const_cast<uint8_t*>(buffer), true);
}

// Saves the whole screen into a fresh 4000-byte buffer.
void scr_save_screen() {
    std::free(state.screen_buffer);
    state.screen_buffer = static_cast<uint8_t*>(std::malloc(kTextBytes));
    if (state.screen_buffer) scr_save_rect(0, 0, kTextRows - 1, kTextCols - 1, state.screen_buffer);
}

// Puts the saved screen back and releases the buffer.
void scr_restore_screen() {
    if (!state.screen_buffer) return;   // nothing saved, or already put back
    scr_restore_rect(0, 0, kTextRows - 1, kTextCols - 1, state.screen_buffer);
    std::free(state.screen_buffer);
    state.screen_buffer = nullptr;
}

// Sounds the speaker at beep_frequency.
void scr_beep() { speaker_beep(beep_frequency); }

// out: text centred in width characters, the odd blank on the right.
char* text_center(const char* text, char* out, int16_t width) {
    const int len = static_cast<int>(std::strlen(text));
    const int n = width - len;
    char* p = out;
    if (n > 0)
        for (int i = 0; i < n / 2; ++i) *p++ = ' ';
    std::memmove(p, text, static_cast<size_t>(len));
    p += len;
    if (n > 0)
        for (int i = 0; i < n / 2 + n % 2; ++i) *p++ = ' ';
    *p = '\0';
    return out;
}

// out: text trimmed, then blank-filled to width characters.
char* text_pad(const char* text, char* out, int16_t width) {
    int len = text_trim(text, out);
    while (len < width) out[len++] = ' ';
    out[len] = '\0';
    return out;
}

// True for the blanks that text_trim removes.
static bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The length of text copied to out without leading and trailing blanks.
int16_t text_trim(const char* text, char* out) {
    while (*text && is_space(*text)) ++text;
    size_t len = std::strlen(text);
    while (len > 0 && is_space(text[len - 1])) --len;
    std::memmove(out, text, len);
    out[len] = '\0';
    return static_cast<int16_t>(len);
}

void scr_reset_state() {
    std::free(state.screen_buffer);
    state = {0x07, 0x07, 0, nullptr, false, false, 3};
}
