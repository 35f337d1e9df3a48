#pragma once
// The graphics library's text (graphics_text.cpp): the 8x8 bitmap font and the
// stroked Triplex, Small and Sans Serif faces on a GrContext, their sizes,
// justification, measuring and drawing.
#include "pc/graphics.h"

// Font 0..3, direction kGrHorizontal, size 0..10. Stroked fonts need
// gr_install_font first (else kGrFontNotFound); size 0 scales a stroked font by
// the user character size (the bitmap font then takes size 1).
void gr_set_text_style(GrContext& gc, int font, int direction, int size);
void gr_set_text_justify(GrContext& gc, int horizontal, int vertical);
// Ratios for size 0, relative to the stroked font's size 4.
void gr_set_user_char_size(GrContext& gc, int mult_x, int div_x, int mult_y, int div_y);
// The text at (x, y), placed by the justification: the box is the text's width
// by its height (the capitals' height; descenders hang below the box).
// Characters are code page 437; a stroked font shows the box-drawing ones as
// '|', '-' or '+' and leaves out others outside 32..126.
void gr_text_xy(GrContext& gc, int x, int y, const char* text);
int gr_text_width(const GrContext& gc, const char* text);    // pixels in the current style
int gr_text_height(const GrContext& gc, const char* text);   // pixels: the height of capitals
