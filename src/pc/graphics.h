#pragma once
// The graphics library of the chart: a 16-colour screen 640 pixels wide and
// 480 (VGA), 350 (EGA) or 200 (CGA) lines high, origin at the top left, x to
// the right and y downward. Lines, rectangles, bars, pixels and text
// (graphics_text.h) in the 8x8 bitmap font or three stroked fonts; copy and
// XOR writing. Everything is clipped to the screen.
//
// Every operation works on a GrContext: the adapter, the framebuffer and the
// settings of one screen. The PC has one, gr_screen(), which the front ends
// show while it is active; the text memory (video.h) is a separate buffer that
// graphics mode never touches, so closing it gives the text screen back as it
// was. A picture drawn without a person watching (a PNG, a print job) takes a
// context of its own, so pictures can be drawn on several threads at once;
// one context is used by one thread at a time.
//
// Errors: an operation that fails sets the context's pending result
// (negative) and changes nothing; gr_result() returns it and clears it.
#include <cstdint>

#include "pc/graphics_context.h"

// The PC's own graphics adapter: the screen the front ends show.
GrContext& gr_screen();

// --- Setting up -----------------------------------------------------------
// Power-on: graphics closed, nothing installed, a VGA fitted, captions empty.
void gr_power_on(GrContext& gc);
// The adapter that detection finds: 480 (VGA, the default), 350 (EGA), 200
// (CGA) or 0 (none: initialisation fails). False for any other number.
bool gr_select_adapter_lines(GrContext& gc, int lines);
// Links a driver in (kGrEgaVga or kGrCga): its number, or kGrInvalidDriver.
int gr_install_driver(GrContext& gc, int driver);
// Links a stroked font in (1..3): its number, or kGrInvalidFont.
int gr_install_font(GrContext& gc, int font);
// Opens graphics mode: kGrDetect takes the adapter's highest mode, which needs
// that adapter's driver installed; an explicit driver takes `mode`. The
// driver path is not used (drivers are linked in). On success the screen is
// blank and every setting at its default: colour 15, copy mode, solid normal
// lines, solid fill in colour 15, the 8x8 font at size 1 justified left and
// top, user character size 1/1, the current position at (0, 0).
void gr_init(GrContext& gc, int driver = kGrDetect, int mode = 0, const char* driver_path = "");
// The pending result, then kGrOk until the next failure.
int gr_result(GrContext& gc);
// A message for result `code`.
const char* gr_error_message(int code);
// Leaves graphics mode (nothing happens when it is not open). The pixels stay
// readable until the next gr_init.
void gr_close(GrContext& gc);

// --- The screen -----------------------------------------------------------
bool gr_active(const GrContext& gc);
int gr_max_x(const GrContext& gc);     // 639
int gr_max_y(const GrContext& gc);     // 199, 349 or 479 (of the last mode opened, or the adapter)
// Row-major, 640 bytes a row, colour index 0..15; gr_max_y() + 1 rows in use.
const uint8_t* gr_pixels(const GrContext& gc);
// Changes whenever a pixel, the mode or a caption may have changed.
uint32_t gr_generation(const GrContext& gc);
// Blanks the screen (colour 0) and moves the current position to (0, 0).
void gr_clear(GrContext& gc);

// --- Drawing state --------------------------------------------------------
void gr_set_color(GrContext& gc, int color);       // 0..15
int gr_get_color(const GrContext& gc);
void gr_set_write_mode(GrContext& gc, int mode);   // kGrCopyPut or kGrXorPut
// Style kGrSolidLine .. kGrUserBitLine (`pattern` used by the last), thickness
// kGrNormWidth or kGrThickWidth.
void gr_set_line_style(GrContext& gc, int style, unsigned pattern, int thickness);
void gr_set_fill_style(GrContext& gc, int pattern, int color);   // kGrEmptyFill or kGrSolidFill
void gr_move_to(GrContext& gc, int x, int y);
int gr_get_x(const GrContext& gc);
int gr_get_y(const GrContext& gc);

// --- Drawing --------------------------------------------------------------
// Lines, rectangles and text are drawn in the colour and write mode; lines
// and rectangles also in the line style. Both ends of a line are drawn and no
// pixel of one call is drawn twice, so an XOR drawing done twice restores.
void gr_line(GrContext& gc, int x1, int y1, int x2, int y2);
void gr_line_to(GrContext& gc, int x, int y);   // from the current position, which moves there
void gr_line_rel(GrContext& gc, int dx, int dy);
void gr_rectangle(GrContext& gc, int left, int top, int right, int bottom);
// Filled in the fill style, no outline, always copied (write mode not used).
void gr_bar(GrContext& gc, int left, int top, int right, int bottom);
void gr_put_pixel(GrContext& gc, int x, int y, int color);   // set directly, never XOR
int gr_get_pixel(const GrContext& gc, int x, int y);         // 0 outside the screen

// --- Captions -------------------------------------------------------------
// One-line texts that the chart keeps up to date for front ends that can't
// show its small text: slot 0 the status line, slot 1 the corner box. Cleared
// by gr_init; at most 80 characters are kept.
constexpr int kGrCaptionStatus = 0;
constexpr int kGrCaptionCorner = 1;
void gr_set_caption(GrContext& gc, int slot, const char* text);
const char* gr_caption(const GrContext& gc, int slot);   // "" for an empty or unknown slot
