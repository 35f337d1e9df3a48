// The page's pictures sampled on a grid of printer dots.
#include "picture/page.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int dots(double inches, int dpi) { return static_cast<int>(std::lround(inches * dpi)); }

}  // namespace

PageRaster page_raster(const Page& page, int dpi) {
    // Keeps pointers into `page`, so it must outlive the raster with its picture list unchanged.
    PageRaster r{&page, dpi, dots(page.width_in, dpi), dots(page.height_in, dpi), {}};
    for (const PagePicture& p : page.pictures) {
        // Far edges are rounded from the sum, so touching pictures share an edge: at 10 dpi, left
        // 0.25 and width 0.25 give dots 3 to 5, not 3 to 6.
        PageRaster::Placed placed{&p, dots(p.left_in, dpi), dots(p.top_in, dpi),
                                  dots(p.left_in + p.width_in, dpi), dots(p.top_in + p.height_in, dpi), {}};
        if (placed.x1 <= placed.x0 || placed.y1 <= placed.y0 || p.width <= 0 || p.height <= 0) continue;
        const int64_t across = placed.x1 - placed.x0;
        // Since d stays below across, the column stays below p.width: 320 pixels over 640 dots map
        // dot 639 to 319.
        for (int64_t d = 0; d < across; ++d) placed.source_x.push_back(static_cast<int>(d * p.width / across));
        r.placed.push_back(std::move(placed));
    }
    return r;
}

void page_raster_row(const PageRaster& r, int y, uint8_t* rgb) {
    std::memset(rgb, 0xFF, static_cast<size_t>(r.width) * 3);
    for (const PageRaster::Placed& p : r.placed) {
        if (y < p.y0 || y >= p.y1) continue;
        const PagePicture& pic = *p.picture;
        const int64_t sy = static_cast<int64_t>(y - p.y0) * pic.height / (p.y1 - p.y0);
        const uint8_t* src = pic.pixels + sy * pic.stride;
        // A picture hanging off the left edge starts partway: x0 of -10 reads source_x[10] first.
        for (int x = std::max(p.x0, 0); x < std::min(p.x1, r.width); ++x) {
            const uint8_t* colour = pic.rgb[src[p.source_x[x - p.x0]] & 15];
            std::memcpy(rgb + static_cast<size_t>(x) * 3, colour, 3);
        }
    }
}
