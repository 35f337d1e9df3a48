// Putting pixels on a context: the result, the open-mode check, cutting far-off
// lines to the screen, and plotting gathered pixels.
#include "pc/graphics_plot.h"

#include <cmath>

// Cuts the segment to the box [lo, hi] in both axes (Liang-Barsky); false when
// it misses. Only for lines far longer than the screen.
bool gr_cut_to_box(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2, double lo_x, double lo_y, double hi_x,
                   double hi_y) {
    double t0 = 0, t1 = 1;
    double dx = static_cast<double>(x2 - x1), dy = static_cast<double>(y2 - y1);
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {static_cast<double>(x1) - lo_x, hi_x - static_cast<double>(x1),
                         static_cast<double>(y1) - lo_y, hi_y - static_cast<double>(y1)};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    double ox = static_cast<double>(x1), oy = static_cast<double>(y1);
    x1 = std::llround(ox + t0 * dx);
    y1 = std::llround(oy + t0 * dy);
    x2 = std::llround(ox + t1 * dx);
    y2 = std::llround(oy + t1 * dy);
    return true;
}

void gr_fail(GrContext& gc, int code) { gc.result = code; }

bool gr_require_active(GrContext& gc) {
    if (gc.active) return true;
    gr_fail(gc, kGrNoInitGraph);
    return false;
}

void gr_plot_keys(GrContext& gc, std::vector<uint32_t>& keys) {
    if (gc.write_mode == kGrXorPut) {   // copying twice does no harm
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    }
    for (uint32_t k : keys) gr_plot(gc, static_cast<int>(k % kGrWidthPx), static_cast<int>(k / kGrWidthPx));
    if (!keys.empty()) gr_changed(gc);
}

void gr_line_keys(const GrContext& gc, int x1, int y1, int x2, int y2, std::vector<uint32_t>& keys) {
    gr_raster_line(gc, x1, y1, x2, y2, 0xFFFF, 1,
                   [&](int x, int y) { keys.push_back(static_cast<uint32_t>(y * kGrWidthPx + x)); });
}
