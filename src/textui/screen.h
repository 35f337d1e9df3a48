#pragma once
// The 80x25 text screen: cells, attributes, cursor, frames, rectangles, and the
// small text helpers every form uses. Writes go through the BIOS services of the
// PC layer at the hardware cursor of page 0; rectangles copy the text memory.
// Rows and columns are 0-based, row first; rectangles are top, left, bottom,
// right, all inclusive.
#include <cstdint>

constexpr int beep_frequency = 33000;   // hertz

void scr_set_cursor(int16_t row, int16_t col);               // no range check
void scr_put_char(int ch, int attr);                         // cursor stays
void scr_put_char_advance(int ch, int attr);                 // cursor one column right
void scr_put_char_repeat(int ch, int attr, int16_t count);   // runs into next rows; cursor stays
void scr_put_text(const char* text, int attr);               // NUL-terminated, cell by cell
void scr_put_text_at(int16_t row, int16_t col, const char* text);  // in text_attr
int  scr_video_mode();                                       // BIOS video mode number
void scr_clear(int attr);                                    // whole screen; cursor to 0,0
// Frame styles: 1 single, 2 double horizontal, 3 double, 4 double vertical,
// 5 ASCII; any other value is the character drawn all round. In frame_attr.
void scr_frame(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style);
void scr_separator(int16_t row, int16_t left, int16_t right, int16_t style);
// -1: returns text_attr unchanged. Otherwise fits attr to the display class,
// sets text_attr and frame_attr to it and returns it.
int  scr_set_attr(int attr);
int  scr_get_frame_attr();                                   // current frame_attr
void scr_fit_attr(int* attr);                                // monochrome class only
bool scr_is_monochrome();                                    // display class (fixed at first use)
void scr_cursor_shape(int start_line, int end_line);
void scr_cursor_normal();                                    // 6..7; 12..13 in mode 7
void scr_cursor_hide();
void scr_get_cursor(int16_t* row, int16_t* col);
// Positions pack the row in the high byte and the column in the low byte.
uint16_t scr_save_cursor();                                  // also kept as saved_cursor
void scr_restore_cursor(uint16_t position);                  // 0: saved_cursor
// Buffers hold 2 * width bytes a row, row by row.
void scr_save_rect(int16_t top, int16_t left, int16_t bottom, int16_t right, uint8_t* buffer);
void scr_restore_rect(int16_t top, int16_t left, int16_t bottom, int16_t right, const uint8_t* buffer);
void scr_save_screen();                                      // into an owned 4000-byte buffer
void scr_restore_screen();                                   // puts it back, releases it
void scr_beep();                                             // speaker at beep_frequency

char* text_center(const char* text, char* out, int16_t width);  // returns out
char* text_pad(const char* text, char* out, int16_t width);     // trimmed, blank-filled; returns out
int16_t text_trim(const char* text, char* out);                 // returns the copy's length

