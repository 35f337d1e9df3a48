// Pages of pictures as PDF (read back by poppler) and as PWG and Apple raster
// (read back by libcups): every pixel shows in its colour over its spot, the
// paper is white elsewhere, and a file that can't be written is left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/palette.h"
#include "picture/page.h"
#include "picture/pdf.h"
#include "picture/raster.h"
#include "support/page_reader.h"
#include "support/scratch_dir.h"

namespace {

// A picture of every colour in stripes and a diagonal, 64 x 48 pixels.
std::vector<uint8_t> stripes() {
    std::vector<uint8_t> p(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) p[static_cast<size_t>(y) * 64 + x] = static_cast<uint8_t>(x == y ? 15 : (x / 4 + y / 12) % 16);
    return p;
}

// Letter paper with the picture 6.4 x 4.8 in, half an inch from the left and
// an inch from the top, in the PC's colours.
Page letter_page(const std::vector<uint8_t>& pixels) {
    PagePicture picture{pixels.data(), 64, 48, 64, {}, 0.5, 1.0, 6.4, 4.8};
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) picture.rgb[i][k] = pc_palette_rgb[i][k];
    return {8.5, 11.0, {picture}};
}

bool append(void* context, const uint8_t* bytes, size_t count, std::string*) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), count);
    return true;
}

bool white(const PageImage& page, int x, int y) {
    const uint8_t* d = page.at(x, y);
    return d[0] == 255 && d[1] == 255 && d[2] == 255;
}

TEST(PdfPage, OnePageOfThePapersSizeWithEveryPixelInItsColour) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make("qb_pdf_"));
    const std::vector<uint8_t> pixels = stripes();
    const Page page = letter_page(pixels);
    const std::string path = dir.file("page.pdf");
    std::string error;
    ASSERT_TRUE(pdf_write_file(page, "A test page", path.c_str(), &error)) << error;
    EXPECT_EQ(pdf_page_count(path), 1);
    EXPECT_EQ(pdf_page_size(path), "612 x 792 pts (letter)");
    const ToolRun info = run_command("pdfinfo '" + path + "'");
    EXPECT_NE(info.out.find("Title:           A test page"), std::string::npos) << info.out;

    for (int dpi : {50, 72, 100}) {
        SCOPED_TRACE(dpi);
        const PageImage shown = read_pdf_page(path, dpi);
        ASSERT_EQ(shown.width, static_cast<int>(8.5 * dpi + 0.5));
        EXPECT_EQ(pixels_differing(shown, {0.5, 1.0, 6.4, 4.8}, pixels.data(), 64, 48, pc_palette_rgb, 0), 0);
        EXPECT_TRUE(white(shown, 2, 2));
        EXPECT_TRUE(white(shown, shown.width - 3, shown.height - 3));
        EXPECT_TRUE(white(shown, dpi / 4, dpi * 3));   // left of the picture, beside it
    }
}

TEST(PdfPage, AFileThatCantBeWrittenIsLeftAlone) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make("qb_pdf_"));
    const std::vector<uint8_t> pixels = stripes();
    std::string error;
    const std::string missing = dir.file("no/such/dir/page.pdf");
    EXPECT_FALSE(pdf_write_file(letter_page(pixels), "t", missing.c_str(), &error));
    EXPECT_EQ(error.rfind("can't write " + missing, 0), 0u) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(RasterPage, PwgAndAppleRasterInEachColourType) {
    const std::vector<uint8_t> pixels = stripes();
    const Page page = letter_page(pixels);
    struct Case {
        RasterFormat format;
        RasterColours colours;
        int dpi;
    };
    const Case cases[] = {
        {RasterFormat::pwg, RasterColours::black_1, 150}, {RasterFormat::pwg, RasterColours::sgray_8, 100},
        {RasterFormat::pwg, RasterColours::srgb_8, 72},   {RasterFormat::urf, RasterColours::sgray_8, 100},
        {RasterFormat::urf, RasterColours::srgb_8, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(raster_mime_type(c.format)) + " " + raster_colours_name(c.colours) + " " +
                     std::to_string(c.dpi));
        std::string bytes, error, type;
        ASSERT_TRUE(raster_encode(page, {c.format, c.colours, c.dpi}, append, &bytes, &error)) << error;
        EXPECT_EQ(bytes.substr(0, 4), c.format == RasterFormat::urf ? std::string("UNIR") : std::string("RaS2"));
        const PageImage shown = read_raster_page(bytes, &type);
        EXPECT_EQ(type, raster_colours_name(c.colours));
        EXPECT_EQ(shown.dpi, c.dpi);
        EXPECT_EQ(shown.width, static_cast<int>(8.5 * c.dpi));
        EXPECT_EQ(shown.height, 11 * c.dpi);
        // The colours as the type holds them: grey is the luminance (601
        // weights), black dots where it is below half.
        uint8_t expected[16][3];
        for (int i = 0; i < 16; ++i) {
            const uint8_t* rgb = pc_palette_rgb[i];
            const int grey = (rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114 + 500) / 1000;
            for (int k = 0; k < 3; ++k)
                expected[i][k] = c.colours == RasterColours::srgb_8    ? rgb[k]
                                 : c.colours == RasterColours::sgray_8 ? static_cast<uint8_t>(grey)
                                 : grey < 128                          ? 0
                                                                       : 255;
        }
        EXPECT_EQ(pixels_differing(shown, {0.5, 1.0, 6.4, 4.8}, pixels.data(), 64, 48, expected, 0), 0);
        EXPECT_TRUE(white(shown, 0, 0));
        EXPECT_TRUE(white(shown, shown.width - 1, shown.height - 1));
    }
}

}  // namespace
