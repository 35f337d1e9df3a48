#pragma once
// A printed page: pictures of colour indexes placed on white paper, each with
// the colours its indexes print in. The PDF and raster encoders take one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/encoded_file.h"

// One picture on the page: colour indexes 0..15, row by row, drawn over the
// rectangle it is given (each pixel as a solid block, never smoothed).
struct PagePicture {
    const uint8_t* pixels;      // kept by the caller while the page is encoded
    int width, height;          // pixels
    int32_t stride;             // bytes from one row to the next
    uint8_t rgb[16][3];         // the colour each index prints in
    double left_in, top_in;     // from the paper's top left corner, inches
    double width_in, height_in;
};

struct Page {
    double width_in, height_in;         // the paper
    std::vector<PagePicture> pictures;  // painted in order
};

// Where encoded bytes go: false stops the encoding (with the reason in `error`).
using PageBytesWriter = PictureBytesWriter;

// The rows of `page` at `dpi` dots per inch, one at a time, as RGB: for each
// dot the colour of the last picture covering it, white where none does.
struct PageRaster {
    const Page* page;
    int dpi;
    int width, height;          // dots
    struct Placed {
        const PagePicture* picture;
        int x0, y0, x1, y1;     // dots covered, x1 and y1 excluded
        std::vector<int> source_x;   // picture column of each dot column x0..x1-1
    };
    std::vector<Placed> placed;
};
PageRaster page_raster(const Page& page, int dpi);
// Row `y` (0..height-1) as width x 3 bytes into `rgb`.
void page_raster_row(const PageRaster& raster, int y, uint8_t* rgb);
