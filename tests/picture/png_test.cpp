// PNG pictures of the graphics screen: read back with libpng they show the
// framebuffer's colours; a path that can't be written leaves nothing behind.
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture/graphics_demo.h"
#include "frontend/headless/headless.h"
#include "picture/png.h"
#include "pc/graphics.h"
#include "pc/graphics_text.h"
#include "pc/palette.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// The PC's screen, which the front ends show.
GrContext& gc = gr_screen();

// `ok` turns true only after the whole file has been decoded; until then the width and height stay
// 0. `rgb` holds three bytes a pixel, row after row without padding.
struct Picture {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Picture read_png(const std::string& path) {
    Picture p;
    png_image image{};
    // libpng's simplified interface requires a zeroed structure with its version set before the
    // first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer from it: 640 x
    // 480 in RGB takes 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return p;
    p.ok = true;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    return p;
}

// Files in `dir` whose names begin with `stem`.
int files_named(const fs::path& dir, const std::string& stem) {
    int n = 0;
    // Matches by prefix, so a temporary file named after its target with something added is
    // counted along with the target.
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind(stem, 0) == 0;
    return n;
}

class Png : public ::testing::Test {
protected:
    void SetUp() override {
        headless_install();
        ASSERT_TRUE(scratch.make("qb_png_"));
        dir = scratch.path();
    }
    void TearDown() override { headless_uninstall(); }
    ScratchDir scratch;
    // Opens the screen with 200, 350 or 480 lines. The adapter, drivers and fonts are set up
    // before gr_init, and the result is read after it.
    void open_graphics(int lines) {
        gr_select_adapter_lines(gc, lines);
        gr_install_driver(gc, kGrEgaVga);
        gr_install_driver(gc, kGrCga);
        for (int f : {kGrTriplexFont, kGrSmallFont, kGrSansSerifFont}) gr_install_font(gc, f);
        gr_init(gc);
        ASSERT_EQ(gr_result(gc), kGrOk);
    }
    fs::path dir;
};

TEST_F(Png, TheScreenReadsBackPixelForPixel) {
    for (int lines : {480, 350, 200}) {
        SCOPED_TRACE(lines);
        open_graphics(lines);
        draw_graphics_demo(gc);
        // Drawn after the demo so that nothing covers it: pixels 0 to 15 of the bottom row hold
        // colours 0 to 15, and so each palette entry is compared at least once.
        for (int c = 0; c < 16; ++c) gr_put_pixel(gc, c, gr_max_y(gc), c);   // every colour once
        // The demo is left in the build directory to look at.
        std::string path = std::string(QB_BINARY_DIR) + "/graphics_demo_" + std::to_string(lines) + ".png";
        std::string error;
        ASSERT_TRUE(png_save_screen(gc, path.c_str(), &error)) << error;
        Picture p = read_png(path);
        ASSERT_TRUE(p.ok);
        ASSERT_EQ(p.width, 640);
        ASSERT_EQ(p.height, lines);
        // Differences are counted and reported once, as a wrong palette could otherwise give a
        // failure for each of 307200 pixels.
        int wrong = 0;
        for (int y = 0; y < lines; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint8_t* want = pc_palette_rgb[gr_get_pixel(gc, x, y)];
                // Three bytes a pixel: x 2 in row 1 starts at (640 + 2) * 3 = 1926.
                const uint8_t* got = &p.rgb[(static_cast<size_t>(y) * 640 + x) * 3];
                wrong += got[0] != want[0] || got[1] != want[1] || got[2] != want[2];
            }
        EXPECT_EQ(wrong, 0);
        // Closed before the next round opens the screen with another number of lines.
        gr_close(gc);
    }
}

TEST_F(Png, AnOddWidthKeepsItsLastColumn) {
    const uint8_t pixels[3 * 2] = {1, 2, 15, 14, 0, 9};
    std::string path = (dir / "odd.png").string();
    ASSERT_TRUE(png_write_file(path.c_str(), pixels, 3, 2));
    Picture p = read_png(path);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.width, 3);
    // Compares the blue byte of each pixel. Entries 2 and 5, colours 15 and 9, are the last
    // column, which has no partner when pixels are packed in pairs.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p.rgb[static_cast<size_t>(i) * 3 + 2], pc_palette_rgb[pixels[i]][2]) << i;
}

TEST_F(Png, EveryWidthReadsBackPixelForPixel) {
    // Rows are packed eight pixels at a time, then two, then the odd last one.
    for (int width = 1; width <= 19; ++width) {
        SCOPED_TRACE(width);
        const int height = 3;
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
        // Gives 3, 10, 1, 8, 15 and so on. As 7 is odd, sixteen pixels in a row all differ, so
        // swapped or shifted neighbours show up.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 7 + 3) % 16);
        const std::string path = (dir / ("w" + std::to_string(width) + ".png")).string();
        ASSERT_TRUE(png_write_file(path.c_str(), pixels.data(), width, height));
        const Picture p = read_png(path);
        ASSERT_TRUE(p.ok);
        ASSERT_EQ(p.width, width);
        for (size_t i = 0; i < pixels.size(); ++i)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(p.rgb[i * 3 + static_cast<size_t>(c)], pc_palette_rgb[pixels[i]][c]) << i;
    }
}

TEST_F(Png, AnUnwritablePathGivesAReasonAndLeavesNoFile) {
    const uint8_t pixels[4] = {1, 2, 3, 4};
    std::string error;
    std::string missing = (dir / "no such dir" / "a.png").string();
    EXPECT_FALSE(png_write_file(missing.c_str(), pixels, 2, 2, &error));
    EXPECT_EQ(error.rfind("can't write ", 0), 0u) << error;
    EXPECT_NE(error.find("directory "), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    // A directory in the way: refused before anything is written.
    fs::create_directories(dir / "taken.png");
    // Cleared so that the reason from the first failure can't pass for one from the second.
    error.clear();
    EXPECT_FALSE(png_write_file((dir / "taken.png").string().c_str(), pixels, 2, 2, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir / "taken.png"));
    // The one match is the directory itself; a leftover temporary file beginning with the same
    // name would make it two.
    EXPECT_EQ(files_named(dir, "taken.png"), 1) << "the temporary file is gone";
}

TEST_F(Png, ANewPictureReplacesTheOldOneWhole) {
    std::string path = (dir / "chart.png").string();
    { std::ofstream(path) << "old"; }
    const uint8_t pixels[4] = {15, 15, 15, 15};
    ASSERT_TRUE(png_write_file(path.c_str(), pixels, 2, 2));
    Picture p = read_png(path);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.rgb[0], 0xFF);
    // The old file was replaced under its own name, with no second file left beside it.
    EXPECT_EQ(files_named(dir, "chart.png"), 1);
}

}  // namespace
