#pragma once
// How the graphics library puts pixels on a context (graphics_plot.cpp and
// the inline steps below): the pending result, the open-mode check, one pixel
// in the write mode, a line's pixels stepped with its pattern and thickness,
// and pixels gathered first and plotted each once. graphics.cpp and
// graphics_text.cpp draw through them; not for callers outside the library.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pc/graphics_context.h"

// Sets the pending result.
void gr_fail(GrContext& gc, int code);
// False (and kGrNoInitGraph pending) when graphics mode is not open.
bool gr_require_active(GrContext& gc);

// The pixels (or a caption) may have changed: front ends look again.
inline void gr_changed(GrContext& gc) { ++gc.generation; }

// Writes one pixel in the colour and write mode; the caller has clipped.
inline void gr_plot(GrContext& gc, int x, int y) {
    uint8_t& p = gc.pixels[y * kGrWidthPx + x];
    p = gc.write_mode == kGrXorPut ? static_cast<uint8_t>((p ^ gc.color) & 15) : static_cast<uint8_t>(gc.color);
}

// Lines longer than this are cut to the screen before they are stepped.
constexpr int64_t kGrLongLine = 4096;

// Cuts the segment to the box [lo, hi] in both axes (Liang-Barsky); false when
// it misses. Only for lines far longer than the screen.
bool gr_cut_to_box(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2, double lo_x, double lo_y, double hi_x,
                   double hi_y);

// Steps a line from (x1, y1) to (x2, y2), both ends included, calling
// put(x, y) for each pixel inside the screen that the pattern and thickness
// draw. Thick lines add the neighbours across the main direction, so no pixel
// comes twice.
template <class Put>
void gr_raster_line(const GrContext& gc, int ax, int ay, int bx, int by, unsigned pattern, int thickness,
                    Put&& put) {
    int64_t x1 = ax, y1 = ay, x2 = bx, y2 = by;
    int half = thickness / 2;
    int64_t max_y = gc.lines - 1;
    if (std::max(x1, x2) < -half || std::min(x1, x2) > kGrWidthPx - 1 + half || std::max(y1, y2) < -half ||
        std::min(y1, y2) > max_y + half)
        return;
    if (std::max(std::llabs(x2 - x1), std::llabs(y2 - y1)) > kGrLongLine &&
        !gr_cut_to_box(x1, y1, x2, y2, -2.0 - half, -2.0 - half, kGrWidthPx + 1.0 + half,
                    static_cast<double>(max_y) + 2 + half))
        return;
    int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    if (dx == 0 || dy == 0) {
        // Level or upright (the chart's many column lines): only the steps on
        // the screen are visited; step i is i pixels from the first end.
        bool upright = dx == 0 && dy != 0;
        int64_t along0 = upright ? y1 : x1, step = upright ? sy : sx, steps = upright ? dy : dx;
        int64_t limit = upright ? max_y : kGrWidthPx - 1;
        int64_t first = 0, last = steps;
        if (step > 0) {
            first = std::max<int64_t>(first, -along0);
            last = std::min<int64_t>(last, limit - along0);
        } else {
            first = std::max<int64_t>(first, along0 - limit);
            last = std::min<int64_t>(last, along0);
        }
        for (int o = -half; o <= half; ++o) {
            int64_t across = (upright ? x1 : y1) + o;
            if (across < 0 || across > (upright ? kGrWidthPx - 1 : max_y)) continue;
            for (int64_t i = first; i <= last; ++i) {
                if (!(pattern & (0x8000u >> (i & 15)))) continue;
                int64_t a = along0 + i * step;
                if (upright) put(static_cast<int>(across), static_cast<int>(a));
                else put(static_cast<int>(a), static_cast<int>(across));
            }
        }
        return;
    }
    bool x_major = dx >= dy;
    int64_t steps = x_major ? dx : dy;
    int64_t err = (x_major ? dx : dy) / 2;
    int64_t x = x1, y = y1;
    for (int64_t i = 0; i <= steps; ++i) {
        if (pattern & (0x8000u >> (i & 15))) {
            for (int o = -half; o <= half; ++o) {
                int64_t px = x_major ? x : x + o, py = x_major ? y + o : y;
                if (px >= 0 && px < kGrWidthPx && py >= 0 && py <= max_y) put(static_cast<int>(px), static_cast<int>(py));
            }
        }
        if (x_major) {
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        } else {
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}

// Writes the pixels keyed y * 640 + x (inside the screen) in the colour and
// write mode, each once (in XOR mode `keys` is sorted and thinned out first).
void gr_plot_keys(GrContext& gc, std::vector<uint32_t>& keys);
// Appends the keys of a thin solid line from (x1, y1) to (x2, y2), both ends
// included, the part inside the screen only.
void gr_line_keys(const GrContext& gc, int x1, int y1, int x2, int y2, std::vector<uint32_t>& keys);
