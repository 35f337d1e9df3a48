// Raster pages through libcups' raster stream writer.
#include "picture/raster.h"

#include <cups/raster.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// pwgMediaForSize takes its sizes in hundredths of a millimetre, so 8.5 inches becomes 21590.
constexpr double kHundredthsMmPerInch = 2540.0;

// What libcups hands back to on_raster_write as its context. The first failure sets `failed` and
// keeps the writer's reason until raster_encode can report it.
struct RasterTarget {
    PageBytesWriter write;
    void* context;
    bool failed;
    std::string reason;
};

// Passes the encoded bytes on and answers as write(2) does: the length, or -1 on error. Once a
// write has failed the page writer isn't called again, so the first reason stays.
ssize_t on_raster_write(void* ctx, unsigned char* buffer, size_t length) {
    auto* t = static_cast<RasterTarget*>(ctx);
    if (t->failed) return -1;
    if (!t->write(t->context, buffer, length, &t->reason)) {
        t->failed = true;
        return -1;
    }
    return static_cast<ssize_t>(length);
}

// The weights are thousandths and add up to 1000, so white stays 255; the 500 rounds to nearest.
// Pure red gives (76245 + 500) / 1000 = 76.
uint8_t luminance(const uint8_t* rgb) {
    return static_cast<uint8_t>((rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114 + 500) / 1000);
}

// One row of RGB dots in the stream's colours.
void convert_row(const uint8_t* rgb, int width, RasterColours colours, std::vector<uint8_t>& out) {
    switch (colours) {
        case RasterColours::black_1:
            // The caller uses one buffer for all rows and the loop only sets bits, so the last
            // row's dots must go first.
            std::fill(out.begin(), out.end(), 0);
            // A set bit is a black dot, the leftmost dot in the highest bit: x = 10 sets 0x20 in
            // byte 1. Luminance 127 is still black, 128 is white.
            for (int x = 0; x < width; ++x)
                if (luminance(rgb + 3 * x) < 128) out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            break;
        case RasterColours::sgray_8:
            for (int x = 0; x < width; ++x) out[x] = luminance(rgb + 3 * x);
            break;
        case RasterColours::srgb_8:
            std::copy(rgb, rgb + 3 * static_cast<size_t>(width), out.begin());
            break;
    }
}

}  // namespace

const char* raster_mime_type(RasterFormat format) {
    return format == RasterFormat::urf ? "image/urf" : "image/pwg-raster";
}

const char* raster_colours_name(RasterColours colours) {
    switch (colours) {
        case RasterColours::black_1: return "black_1";
        case RasterColours::sgray_8: return "sgray_8";
        case RasterColours::srgb_8: return "srgb_8";
    }
    return "sgray_8";
}

bool raster_encode(const Page& page, const RasterSettings& settings, PageBytesWriter write, void* context,
                   std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };
    if (page.width_in <= 0 || page.height_in <= 0 || settings.dpi <= 0) return fail("empty page");
    pwg_media_t* media = pwgMediaForSize(static_cast<int>(std::lround(page.width_in * kHundredthsMmPerInch)),
                                         static_cast<int>(std::lround(page.height_in * kHundredthsMmPerInch)));
    cups_page_header2_t header;
    // The `!media` test comes first so that a null size never reaches libcups.
    if (!media || !cupsRasterInitPWGHeader(&header, media, raster_colours_name(settings.colours), settings.dpi,
                                           settings.dpi, "one-sided", nullptr))
        return fail(std::string("no raster page of that size: ") + cupsRasterErrorString());
    header.cupsInteger[0] = 1;   // the total page count (PWG's TotalPageCount)

    // The stream holds a pointer to this local, so it has to outlive `ras`.
    RasterTarget target{write, context, false, ""};
    cups_raster_t* ras = cupsRasterOpenIO(on_raster_write, &target,
                                          settings.format == RasterFormat::urf ? CUPS_RASTER_WRITE_APPLE
                                                                               : CUPS_RASTER_WRITE_PWG);
    if (!ras) return fail("can't start the raster stream");
    PageRaster grid = page_raster(page, settings.dpi);
    // Rows must fill exactly the line length the header promises, so its dot counts replace those
    // page_raster worked out.
    grid.width = static_cast<int>(header.cupsWidth);   // the stream's own count of dots
    grid.height = static_cast<int>(header.cupsHeight);
    bool ok = cupsRasterWriteHeader2(ras, &header) != 0;
    std::vector<uint8_t> rgb(static_cast<size_t>(grid.width) * 3);
    std::vector<uint8_t> line(header.cupsBytesPerLine);
    for (int y = 0; ok && y < grid.height; ++y) {
        page_raster_row(grid, y, rgb.data());
        convert_row(rgb.data(), grid.width, settings.colours, line);
        ok = cupsRasterWritePixels(ras, line.data(), header.cupsBytesPerLine) == header.cupsBytesPerLine;
    }
    // Closed on success and failure alike, before any of the returns below, so the stream is not
    // leaked.
    cupsRasterClose(ras);
    // The writer's own reason goes before libcups' error, which would only tell that a write
    // failed.
    if (target.failed) return fail(target.reason.empty() ? "write failed" : target.reason);
    if (!ok) return fail(std::string("raster stream: ") + cupsRasterErrorString());
    return true;
}
