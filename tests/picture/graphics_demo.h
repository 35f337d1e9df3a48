/*
 * Paints one fixed picture through the graphics calls, working down the screen from a frame and
 * headings to text samples, and then drawing lines and shapes over them. Colour, fonts, line style
 * and write mode are state held in the context, so each drawing call depends on the settings made
 * before it and the order matters. The caller must have opened the screen first.
 */
#pragma once
// A demo drawing for the PNG tests: every font at several sizes,
// lines of each style, bars and an XOR band, on the open graphics screen.
#include <cstdio>

#include "pc/graphics.h"
#include "pc/graphics_text.h"

inline void draw_graphics_demo(GrContext& gc) {
    int w = gr_max_x(gc), h = gr_max_y(gc);
    gr_set_color(gc, 15);
    gr_set_line_style(gc, kGrSolidLine, 0, kGrNormWidth);
    gr_rectangle(gc, 0, 10, w, h);
    gr_set_text_justify(gc, kGrCenterText, kGrTopText);
    gr_set_text_style(gc, kGrDefaultFont, kGrHorizontal, 1);
    gr_text_xy(gc, w / 2, 0, "Chart of Demo Predictions { 1994 }");
    gr_set_text_style(gc, kGrTriplexFont, kGrHorizontal, 4);
    gr_set_color(gc, 14);
    gr_text_xy(gc, w / 2, 16, "Quillby");
    gr_set_text_justify(gc, kGrLeftText, kGrTopText);
    int y = 52;
    const int fonts[3] = {kGrTriplexFont, kGrSmallFont, kGrSansSerifFont};
    const char* names[3] = {"Triplex", "Small", "Sans Serif"};
    for (int f = 0; f < 3; ++f) {
        // Low screens get fewer samples: with 200 lines h is 199, so no new sample starts at y 159
        // or below.
        for (int size = 1; size <= 4 && y < h - 40; ++size) {
            gr_set_color(gc, 9 + f);
            gr_set_text_style(gc, fonts[f], kGrHorizontal, size);
            char text[64];
            std::snprintf(text, sizeof text, "%s %d: am Sat Jan 01 pm 12:34", names[f], size);
            gr_text_xy(gc, 8, y, text);
            y += gr_text_height(gc, text) * 3 / 2 + 2;
        }
    }
    gr_set_color(gc, 15);
    gr_set_text_style(gc, kGrDefaultFont, kGrHorizontal, 1);
    gr_text_xy(gc, 8, y, "Default 8x8: Moon is FULL and 99% illuminated   \xB3   Moon is 98% illuminated");
    gr_set_text_style(gc, kGrDefaultFont, kGrHorizontal, 2);
    gr_text_xy(gc, 8, y + 12, "Size 2 \xC9\xCD\xBB");
    gr_set_line_style(gc, kGrSolidLine, 0, kGrThickWidth);
    gr_line(gc, 600, 60, 600, h - 20);
    gr_set_line_style(gc, kGrDashedLine, 0, kGrNormWidth);
    gr_set_color(gc, 11);
    gr_line(gc, 400, 60, 630, h - 20);
    gr_set_line_style(gc, kGrSolidLine, 0, kGrNormWidth);
    gr_set_fill_style(gc, kGrSolidFill, 4);
    gr_bar(gc, 500, 60, 580, 100);
    gr_set_write_mode(gc, kGrXorPut);
    gr_set_color(gc, 14);
    // Over the bar's colour 4, XOR with 14 gives 10; over black it gives 14.
    for (int x = 480; x < 620; ++x) gr_line(gc, x, 80, x, 120);
    // Puts plain drawing back, so that the caller's later lines aren't XORed.
    gr_set_write_mode(gc, kGrCopyPut);
}
