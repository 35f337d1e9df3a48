#pragma once
// The colour text adapter: 80x25 cells of character and attribute at B800h,
// the hardware cursor, and the BIOS video services (interrupt 10h) the system uses.
#include <cstdint>

constexpr int kTextRows = 25;
constexpr int kTextCols = 80;
constexpr int kTextBytes = kTextRows * kTextCols * 2;   // 4000

// The text memory: character then attribute, row by row, 160 bytes a row.
uint8_t* video_memory();

int  bios_video_mode();                 // function 0Fh: 3 (colour text) unless set otherwise
void bios_set_video_mode(int mode);     // function 00h; tests select 7 for a monochrome card
void bios_set_cursor(int row, int col); // function 02h, page 0, no range check
void bios_get_cursor(int* row, int* col);                 // function 03h
void bios_set_cursor_shape(int start_line, int end_line); // function 01h; start 20h hides
void bios_get_cursor_shape(int* start_line, int* end_line);
bool bios_cursor_visible();
// Function 09h: `count` copies of the cell from the cursor on, running into the
// next rows; the cursor stays.
void bios_write_char_attr(uint8_t ch, uint8_t attr, int count);
// Functions 06h (up) and 07h (down): scroll the rectangle by `lines`, filling
// with blanks in `attr`; 0 lines blanks the whole rectangle.
void bios_scroll_up(int lines, uint8_t attr, int top, int left, int bottom, int right);
void bios_scroll_down(int lines, uint8_t attr, int top, int left, int bottom, int right);

// Back to power-on state: blank screen in 07h, cursor at 0,0, shape 6..7, mode 3.
void video_reset();
