#pragma once
// Printed pages read back for the tests: a PDF through poppler's pdftoppm and
// pdfinfo (poppler-utils), a PWG or Apple raster through libcups' raster
// reader; and a picture of colour indexes looked for on such a page, pixel
// by pixel, at the centre of the dots each pixel covers.
#include <cups/raster.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/tool_run.h"

// A page as RGB dots.
struct PageImage {
    int width = 0, height = 0;
    int dpi = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// The number of pages pdfinfo counts, -1 when it can't read the file.
inline int pdf_page_count(const std::string& path) {
    const ToolRun info = run_command("pdfinfo '" + path + "'");
    if (info.status != 0) return -1;
    const size_t at = info.out.find("\nPages:");
    return at == std::string::npos ? -1 : std::atoi(info.out.c_str() + at + 7);
}

// pdfinfo's "Page size:" line ("612 x 792 pts (letter)").
inline std::string pdf_page_size(const std::string& path) {
    const ToolRun info = run_command("pdfinfo '" + path + "'");
    const size_t at = info.out.find("Page size:");
    if (at == std::string::npos) return "";
    const size_t from = info.out.find_first_not_of(' ', at + 10);
    return info.out.substr(from, info.out.find('\n', from) - from);
}

// The first page of a PDF file rendered by pdftoppm at `dpi`.
inline PageImage read_pdf_page(const std::string& path, int dpi) {
    PageImage page;
    const std::string base = path + ".page";
    const ToolRun run = run_command("pdftoppm -r " + std::to_string(dpi) + " -singlefile '" + path + "' '" + base + "'");
    if (run.status != 0) return page;
    std::ifstream in(base + ".ppm", std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> page.width >> page.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255) return {};
    page.rgb.resize(static_cast<size_t>(page.width) * page.height * 3);
    in.read(reinterpret_cast<char*>(page.rgb.data()), static_cast<std::streamsize>(page.rgb.size()));
    std::remove((base + ".ppm").c_str());
    page.dpi = dpi;
    return page;
}

// A raster page (PWG or Apple) as the printer would read it.
inline PageImage read_raster_page(const std::string& bytes, std::string* type = nullptr) {
    struct Source {
        const std::string& bytes;
        size_t at = 0;
    } source{bytes};
    cups_raster_t* ras = cupsRasterOpenIO(
        [](void* ctx, unsigned char* buffer, size_t length) -> ssize_t {
            auto* s = static_cast<Source*>(ctx);
            const size_t n = std::min(length, s->bytes.size() - s->at);
            std::copy(s->bytes.data() + s->at, s->bytes.data() + s->at + n, buffer);
            s->at += n;
            return static_cast<ssize_t>(n);
        },
        &source, CUPS_RASTER_READ);
    PageImage page;
    cups_page_header2_t h;
    if (!ras || !cupsRasterReadHeader2(ras, &h)) {
        if (ras) cupsRasterClose(ras);
        return page;
    }
    page.width = static_cast<int>(h.cupsWidth);
    page.height = static_cast<int>(h.cupsHeight);
    page.dpi = static_cast<int>(h.HWResolution[0]);
    if (type)
        *type = h.cupsBitsPerPixel == 1 ? "black_1" : h.cupsBitsPerPixel == 8 ? "sgray_8" : h.cupsBitsPerPixel == 24 ? "srgb_8" : "?";
    page.rgb.resize(static_cast<size_t>(page.width) * page.height * 3);
    std::vector<uint8_t> line(h.cupsBytesPerLine);
    for (int y = 0; y < page.height; ++y) {
        if (cupsRasterReadPixels(ras, line.data(), h.cupsBytesPerLine) != h.cupsBytesPerLine) {
            cupsRasterClose(ras);
            return {};
        }
        for (int x = 0; x < page.width; ++x) {
            uint8_t* dot = page.rgb.data() + (static_cast<size_t>(y) * page.width + x) * 3;
            if (h.cupsBitsPerPixel == 1) {
                dot[0] = dot[1] = dot[2] = (line[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
            } else if (h.cupsBitsPerPixel == 8) {
                dot[0] = dot[1] = dot[2] = line[x];
            } else {
                std::copy(line.data() + 3 * x, line.data() + 3 * x + 3, dot);
            }
        }
    }
    cupsRasterClose(ras);
    return page;
}

// Where a picture lies on a page, in inches from the top left corner.
struct PictureSpot {
    double left_in, top_in, width_in, height_in;
};

// How many of the picture's pixels show on the page in another colour than
// `rgb` gives them (each compared at the centre of its dots, within `slack`
// a channel for a renderer's rounding); the first few are told.
inline int pixels_differing(const PageImage& page, const PictureSpot& spot, const uint8_t* pixels, int width,
                            int height, const uint8_t (*rgb)[3], int slack = 8) {
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int px = static_cast<int>(std::floor((spot.left_in + (x + 0.5) * spot.width_in / width) * page.dpi));
            const int py = static_cast<int>(std::floor((spot.top_in + (y + 0.5) * spot.height_in / height) * page.dpi));
            if (px < 0 || py < 0 || px >= page.width || py >= page.height) {
                ++differing;
                continue;
            }
            const uint8_t* want = rgb[pixels[static_cast<size_t>(y) * width + x] & 15];
            const uint8_t* got = page.at(px, py);
            bool same = true;
            for (int k = 0; k < 3; ++k) same = same && std::abs(int{want[k]} - int{got[k]}) <= slack;
            if (!same && ++differing <= 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{got[0]} << "," << int{got[1]} << ","
                              << int{got[2]} << " at dot (" << px << ", " << py << "), not " << int{want[0]} << ","
                              << int{want[1]} << "," << int{want[2]};
        }
    }
    return differing;
}
