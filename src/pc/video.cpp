// The colour text adapter: text memory, hardware cursor and the BIOS video
// services of interrupt 10h that the system calls.
#include "pc/video.h"

#include <cstring>

namespace {

struct VideoState {
    uint8_t cells[kTextBytes];
    int mode;
    int cursor_row, cursor_col;
    int shape_start, shape_end;
};

VideoState video = {{}, 3, 0, 0, 6, 7};

// Byte offset of cell (row, col) in the text memory; -1 when off the screen.
int cell_offset(int row, int col) {
    if (row < 0 || row >= kTextRows || col < 0 || col >= kTextCols) return -1;
    return (row * kTextCols + col) * 2;
}

// Fills row `row`, columns left..right, with blanks in `attr`.
void blank_row(int row, int left, int right, uint8_t attr) {
    for (int c = left; c <= right; ++c) {
        uint8_t* cell = video.cells + cell_offset(row, c);
        cell[0] = ' ';
        cell[1] = attr;
    }
}

// Copies columns left..right of row `from` onto row `to`.
void copy_row(int from, int to, int left, int right) {
    std::memmove(video.cells + cell_offset(to, left), video.cells + cell_offset(from, left),
                 static_cast<size_t>(right - left + 1) * 2);
}

// Clips a scroll rectangle to the screen; false when nothing of it is left.
bool clip_rect(int* top, int* left, int* bottom, int* right) {
    if (*top < 0) *top = 0;
    if (*left < 0) *left = 0;
    if (*bottom > kTextRows - 1) *bottom = kTextRows - 1;
    if (*right > kTextCols - 1) *right = kTextCols - 1;
    return *top <= *bottom && *left <= *right;
}

}  // namespace

// The 4000 bytes of text memory.
uint8_t* video_memory() { return video.cells; }

// The current video mode number.
int bios_video_mode() { return video.mode; }

// Sets the video mode; like the BIOS, this clears the screen and homes the cursor.
void bios_set_video_mode(int mode) {
    video.mode = mode;
    for (int i = 0; i < kTextBytes; i += 2) {
        video.cells[i] = ' ';
        video.cells[i + 1] = 0x07;
    }
    video.cursor_row = video.cursor_col = 0;
    if (mode == 7) {
        video.shape_start = 12;
        video.shape_end = 13;
    } else {
        video.shape_start = 6;
        video.shape_end = 7;
    }
}

// Moves the hardware cursor; any position is kept, on or off the screen.
void bios_set_cursor(int row, int col) {
    video.cursor_row = row;
    video.cursor_col = col;
}

// The hardware cursor position.
void bios_get_cursor(int* row, int* col) {
    if (row) *row = video.cursor_row;
    if (col) *col = video.cursor_col;
}

// Sets the cursor's scan lines (bit 5 of the start line hides the cursor).
void bios_set_cursor_shape(int start_line, int end_line) {
    video.shape_start = start_line & 0xFF;
    video.shape_end = end_line & 0xFF;
}

// The cursor's scan lines as last set.
void bios_get_cursor_shape(int* start_line, int* end_line) {
    if (start_line) *start_line = video.shape_start;
    if (end_line) *end_line = video.shape_end;
}

// True unless the start line has the hide bit (20h) set.
bool bios_cursor_visible() { return (video.shape_start & 0x20) == 0; }

// Writes `count` copies of the cell from the cursor on; cells past the end of
// the screen (or a cursor parked off it) are not written.
void bios_write_char_attr(uint8_t ch, uint8_t attr, int count) {
    int start = cell_offset(video.cursor_row, video.cursor_col);
    if (start < 0) return;
    for (int i = start; count > 0 && i < kTextBytes; i += 2, --count) {
        video.cells[i] = ch;
        video.cells[i + 1] = attr;
    }
}

// Scrolls the rectangle up by `lines`; blank rows in `attr` enter at the bottom.
void bios_scroll_up(int lines, uint8_t attr, int top, int left, int bottom, int right) {
    if (!clip_rect(&top, &left, &bottom, &right)) return;
    int height = bottom - top + 1;
    if (lines <= 0 || lines >= height) lines = height;
    for (int r = top; r + lines <= bottom; ++r) copy_row(r + lines, r, left, right);
    for (int r = bottom - lines + 1; r <= bottom; ++r) blank_row(r, left, right, attr);
}

// Scrolls the rectangle down by `lines`; blank rows in `attr` enter at the top.
void bios_scroll_down(int lines, uint8_t attr, int top, int left, int bottom, int right) {
    if (!clip_rect(&top, &left, &bottom, &right)) return;
    int height = bottom - top + 1;
    if (lines <= 0 || lines >= height) lines = height;
    for (int r = bottom; r - lines >= top; --r) copy_row(r - lines, r, left, right);
    for (int r = top; r < top + lines; ++r) blank_row(r, left, right, attr);
}

// Power-on state: mode 3, blank screen in 07h, cursor at 0,0 with lines 6..7.
void video_reset() { bios_set_video_mode(3); }
