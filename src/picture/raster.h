#pragma once
// A page as the raster a printer takes over IPP (libcups' raster streams):
// PWG raster (image/pwg-raster) or Apple raster (image/urf), one page at a
// resolution, in black dots, 8-bit grey or 8-bit sRGB.
#include <string>

#include "picture/page.h"

enum class RasterFormat { pwg, urf };
enum class RasterColours { black_1, sgray_8, srgb_8 };

struct RasterSettings {
    RasterFormat format;
    RasterColours colours;
    int dpi;   // dots per inch both ways
};

// The MIME type of the format ("image/pwg-raster", "image/urf").
const char* raster_mime_type(RasterFormat format);
// The type's name as printers advertise it ("black_1", "sgray_8", "srgb_8").
const char* raster_colours_name(RasterColours colours);

// Encodes `page` into `write`: the paper's size in dots at `dpi`, each dot
// the colour of the picture over it (white paper elsewhere), grey as the
// colour's luminance, black where that is below half. False with a reason.
bool raster_encode(const Page& page, const RasterSettings& settings, PageBytesWriter write, void* context,
                   std::string* error);
