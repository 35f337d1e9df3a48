// The graphics library's text: the 8x8 bitmap font and the three stroked
// fonts, their sizes and metrics, justification and drawing.
//
// Metrics. The bitmap font is 8 x 8 pixels a character at size 1 and n times
// that at size n. A stroked font is drawn from its Hershey strokes at a scale
// in pixels per font unit: its natural scale at size 4, times the size's ratio
// below (size 0: times the user character size, x and y apart). Capitals are
// 21 units high (the 'H' of all three faces), descenders reach 7 units lower.
//   Triplex and Sans Serif: 1.1 px a unit at size 4 (capitals 24 px rows);
//   Small: 0.275 px a unit (capitals 7 px rows), a quarter of the others.
//   Sizes 1..10: 1/2, 2/3, 3/4, 1, 4/3, 5/3, 2, 5/2, 3, 4 times size 4.
// So the chart's Triplex subtitle at size 4 is 32 px from capital top to
// descender foot (24 at size 3, 8 at size 0 with y 1/4); Sans Serif at size 1
// is about 10 px a character like Small at size 0 with x 2/1; Small with x 3/2
// comes near the 8 px of the bitmap font.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "pc/fonts.h"
#include "pc/graphics_plot.h"
#include "pc/graphics_text.h"

namespace {

struct Ratio {
    int num, den;
};

constexpr Ratio kSizeRatio[11] = {{1, 1}, {1, 2}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                  {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};

struct StrokedFace {
    const StrokeFont* font;
    double px_per_unit;        // at size 4
};

const StrokedFace kFaces[4] = {
    {nullptr, 0},
    {&font_triplex, 1.1},
    {&font_small, 0.275},
    {&font_sans_serif, 1.1},
};

// The stroked glyph index (0..94) that shows CP437 `ch`, or -1 for none. The
// box-drawing characters fall back on ASCII lines and corners.
int stroke_index(uint8_t ch) {
    if (ch >= 32 && ch <= 126) return ch - 32;
    if (ch == 0xB3 || ch == 0xBA) return '|' - 32;
    if (ch == 0xC4 || ch == 0xCD) return '-' - 32;
    if (ch >= 0xB4 && ch <= 0xDA) return '+' - 32;
    return -1;
}

// Horizontal and vertical pixels per font unit of the current stroked style.
void stroke_scale(const GrTextStyle& ts, double* sx, double* sy) {
    double u = kFaces[ts.font].px_per_unit;
    if (ts.size == 0) {
        *sx = u * ts.user_mult_x / ts.user_div_x;
        *sy = u * ts.user_mult_y / ts.user_div_y;
    } else {
        *sx = *sy = u * kSizeRatio[ts.size].num / kSizeRatio[ts.size].den;
    }
}

int bitmap_size(const GrTextStyle& ts) { return ts.size == 0 ? 1 : ts.size; }

// Text width in font units (stroked).
int stroke_units(const GrTextStyle& ts, const char* text) {
    const StrokeFont& f = *kFaces[ts.font].font;
    int units = 0;
    for (const char* p = text; *p; ++p) {
        int g = stroke_index(static_cast<uint8_t>(*p));
        if (g >= 0) units += f.glyphs[g].right - f.glyphs[g].left;
    }
    return units;
}

// Appends the keys of the bitmap text with its box's top left at (x, y).
void bitmap_keys(const GrContext& gc, const char* text, int x, int y, std::vector<uint32_t>& keys) {
    int s = bitmap_size(gc.text);
    int max_y = gc.lines - 1;
    for (const char* p = text; *p; ++p, x += 8 * s) {
        if (x > kGrWidthPx - 1 || x + 8 * s <= 0) continue;
        const uint8_t* rows = font_8x8[static_cast<uint8_t>(*p)];
        for (int r = 0; r < 8; ++r) {
            for (int b = 0; b < 8; ++b) {
                if (!(rows[r] & (0x80 >> b))) continue;
                for (int dy = 0; dy < s; ++dy) {
                    int py = y + r * s + dy;
                    if (py < 0 || py > max_y) continue;
                    for (int dx = 0; dx < s; ++dx) {
                        int px = x + b * s + dx;
                        if (px >= 0 && px < kGrWidthPx) keys.push_back(static_cast<uint32_t>(py * kGrWidthPx + px));
                    }
                }
            }
        }
    }
}

// Appends the keys of the stroked text with its box's top left at (x, y).
void stroke_keys(const GrContext& gc, const char* text, int x, int y, std::vector<uint32_t>& keys) {
    const StrokeFont& f = *kFaces[gc.text.font].font;
    double sx, sy;
    stroke_scale(gc.text, &sx, &sy);
    int pen_units = 0;
    for (const char* p = text; *p; ++p) {
        int g = stroke_index(static_cast<uint8_t>(*p));
        if (g < 0) continue;
        const StrokeGlyph& glyph = f.glyphs[g];
        bool down = false;
        int last_x = 0, last_y = 0;
        for (int k = glyph.first; k < glyph.first + glyph.count; ++k) {
            const StrokePoint& pt = f.points[k];
            if (pt.x == kStrokePenUp) {
                down = false;
                continue;
            }
            int px = x + static_cast<int>(std::lround((pen_units + pt.x - glyph.left) * sx));
            int py = y + static_cast<int>(std::lround((pt.y - f.cap_top) * sy));
            if (down) gr_line_keys(gc, last_x, last_y, px, py, keys);
            else gr_line_keys(gc, px, py, px, py, keys);
            down = true;
            last_x = px;
            last_y = py;
        }
        pen_units += glyph.right - glyph.left;
    }
}

}  // namespace

void gr_set_text_style(GrContext& gc, int font, int direction, int size) {
    if (font < kGrDefaultFont || font > kGrSansSerifFont) return gr_fail(gc, kGrInvalidFont);
    if (direction != kGrHorizontal || size < 0 || size > 10) return gr_fail(gc, kGrError);
    if (font != kGrDefaultFont && !gc.font_installed[font]) return gr_fail(gc, kGrFontNotFound);
    gc.text.font = font;
    gc.text.size = size;
}

void gr_set_text_justify(GrContext& gc, int horizontal, int vertical) {
    if (horizontal < kGrLeftText || horizontal > kGrRightText || vertical < kGrBottomText || vertical > kGrTopText)
        return gr_fail(gc, kGrError);
    gc.text.horizontal = horizontal;
    gc.text.vertical = vertical;
}

void gr_set_user_char_size(GrContext& gc, int mult_x, int div_x, int mult_y, int div_y) {
    if (mult_x <= 0 || div_x <= 0 || mult_y <= 0 || div_y <= 0) return gr_fail(gc, kGrError);
    gc.text.user_mult_x = mult_x;
    gc.text.user_div_x = div_x;
    gc.text.user_mult_y = mult_y;
    gc.text.user_div_y = div_y;
}

int gr_text_width(const GrContext& gc, const char* text) {
    const GrTextStyle& ts = gc.text;
    if (ts.font == kGrDefaultFont) return 8 * bitmap_size(ts) * static_cast<int>(std::strlen(text));
    double sx, sy;
    stroke_scale(ts, &sx, &sy);
    return static_cast<int>(std::lround(stroke_units(ts, text) * sx));
}

int gr_text_height(const GrContext& gc, const char* /*text*/) {
    const GrTextStyle& ts = gc.text;
    if (ts.font == kGrDefaultFont) return 8 * bitmap_size(ts);
    const StrokeFont& f = *kFaces[ts.font].font;
    double sx, sy;
    stroke_scale(ts, &sx, &sy);
    return static_cast<int>(std::lround((f.baseline - f.cap_top) * sy)) + 1;
}

void gr_text_xy(GrContext& gc, int x, int y, const char* text) {
    if (!gr_require_active(gc)) return;
    const GrTextStyle& ts = gc.text;
    int w = gr_text_width(gc, text), h = gr_text_height(gc, text);
    int left = ts.horizontal == kGrLeftText ? x : ts.horizontal == kGrCenterText ? x - w / 2 : x - w;
    int top = ts.vertical == kGrTopText ? y : ts.vertical == kGrBottomText ? y - h + 1 : y - h / 2;
    std::vector<uint32_t> keys;
    if (ts.font == kGrDefaultFont) bitmap_keys(gc, text, left, top, keys);
    else stroke_keys(gc, text, left, top, keys);
    gr_plot_keys(gc, keys);
}
