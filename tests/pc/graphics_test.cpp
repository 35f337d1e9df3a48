// The graphics library on its framebuffer: opening and closing, errors, write
// modes, lines, bars, clipping, pixels and text in each font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/headless/headless.h"
#include "pc/fonts.h"
#include "pc/graphics.h"
#include "pc/graphics_text.h"
#include "pc/video.h"

namespace {

// The PC's screen, which headless_install powers on for each test.
GrContext& gc = gr_screen();

// Opens graphics mode the way the chart does, on an adapter of `lines`.
void open_graphics(int lines = 480) {
    ASSERT_TRUE(gr_select_adapter_lines(gc, lines));
    ASSERT_GE(gr_install_driver(gc, kGrEgaVga), 0);
    ASSERT_GE(gr_install_driver(gc, kGrCga), 0);
    for (int f : {kGrTriplexFont, kGrSansSerifFont, kGrSmallFont}) ASSERT_GE(gr_install_font(gc, f), 0);
    gr_init(gc, kGrDetect, 0, "");
    ASSERT_EQ(gr_result(gc), kGrOk);
}

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
};

// Where pixels other than 0 are.
Box lit_box() {
    Box b;
    for (int y = 0; y <= gr_max_y(gc); ++y)
        for (int x = 0; x <= gr_max_x(gc); ++x)
            if (gr_get_pixel(gc, x, y)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

std::vector<uint8_t> screen_copy() { return {gr_pixels(gc), gr_pixels(gc) + kGrWidthPx * kGrMaxHeightPx}; }

class Graphics : public ::testing::Test {
protected:
    void SetUp() override { headless_install(); }
    void TearDown() override { headless_uninstall(); }
};

TEST_F(Graphics, DetectionGivesTheAdaptersHighestMode) {
    struct Case {
        int lines, max_y;
    } cases[] = {{480, 479}, {350, 349}, {200, 199}};
    for (const Case& c : cases) {
        open_graphics(c.lines);
        EXPECT_TRUE(gr_active(gc));
        EXPECT_EQ(gr_max_x(gc), 639);
        EXPECT_EQ(gr_max_y(gc), c.max_y);
        gr_close(gc);
        EXPECT_FALSE(gr_active(gc));
    }
}

TEST_F(Graphics, StartsWithTheDefaultsAndABlankScreen) {
    open_graphics();
    gr_set_color(gc, 3);
    gr_put_pixel(gc, 5, 5, 9);
    gr_set_text_style(gc, kGrTriplexFont, kGrHorizontal, 4);
    gr_close(gc);
    gr_init(gc);
    EXPECT_EQ(lit_box().count, 0);
    EXPECT_EQ(gr_get_color(gc), 15);
    EXPECT_EQ(gr_text_height(gc, "H"), 8);
    EXPECT_EQ(gr_text_width(gc, "ab"), 16);
}

TEST_F(Graphics, InitialisationErrorsLeaveGraphicsClosed) {
    // No driver installed.
    gr_init(gc);
    int r = gr_result(gc);
    EXPECT_EQ(r, kGrDriverNotFound);
    EXPECT_FALSE(gr_active(gc));
    EXPECT_STRNE(gr_error_message(r), gr_error_message(kGrOk));
    EXPECT_EQ(gr_result(gc), kGrOk) << "reading the result clears it";
    // The CGA needs its own driver.
    gr_install_driver(gc, kGrEgaVga);
    gr_select_adapter_lines(gc, 200);
    gr_init(gc);
    EXPECT_EQ(gr_result(gc), kGrDriverNotFound);
    // No adapter at all.
    gr_install_driver(gc, kGrCga);
    gr_select_adapter_lines(gc, 0);
    gr_init(gc);
    r = gr_result(gc);
    EXPECT_EQ(r, kGrNotDetected);
    EXPECT_FALSE(gr_active(gc));
    EXPECT_GT(std::strlen(gr_error_message(r)), 0u);
    EXPECT_LT(gr_install_driver(gc, 77), 0);
    EXPECT_LT(gr_install_font(gc, 0), 0);
    EXPECT_LT(gr_install_font(gc, 4), 0);
    EXPECT_FALSE(gr_select_adapter_lines(gc, 400));
}

TEST_F(Graphics, TextStyleErrorsKeepTheStyle) {
    ASSERT_TRUE(gr_select_adapter_lines(gc, 480));
    gr_install_driver(gc, kGrEgaVga);
    gr_init(gc);
    gr_set_text_style(gc, kGrTriplexFont, kGrHorizontal, 4);   // not installed
    EXPECT_EQ(gr_result(gc), kGrFontNotFound);
    EXPECT_EQ(gr_text_height(gc, "H"), 8);
    gr_install_font(gc, kGrTriplexFont);
    struct Case {
        int font, direction, size, result;
    } cases[] = {{kGrTriplexFont, kGrHorizontal, 11, kGrError},
                 {kGrTriplexFont, 1, 4, kGrError},
                 {7, kGrHorizontal, 1, kGrInvalidFont},
                 {kGrTriplexFont, kGrHorizontal, -1, kGrError}};
    for (const Case& c : cases) {
        gr_set_text_style(gc, c.font, c.direction, c.size);
        EXPECT_EQ(gr_result(gc), c.result) << c.font << " " << c.direction << " " << c.size;
        EXPECT_EQ(gr_text_height(gc, "H"), 8);
    }
    gr_set_text_style(gc, kGrTriplexFont, kGrHorizontal, 4);
    EXPECT_EQ(gr_result(gc), kGrOk);
    EXPECT_GT(gr_text_height(gc, "H"), 8);
}

TEST_F(Graphics, ClosingGivesTheTextScreenBackAsItWas) {
    uint8_t* text = video_memory();
    for (int i = 0; i < kTextBytes; ++i) text[i] = static_cast<uint8_t>(i * 7 + 3);
    std::vector<uint8_t> before(text, text + kTextBytes);
    open_graphics();
    gr_set_fill_style(gc, kGrSolidFill, 14);
    gr_bar(gc, 0, 0, 639, 479);
    gr_line(gc, 0, 0, 639, 479);
    gr_text_xy(gc, 10, 10, "Text memory stays");
    gr_clear(gc);
    gr_close(gc);
    EXPECT_EQ(std::memcmp(before.data(), video_memory(), kTextBytes), 0);
}

TEST_F(Graphics, GenerationMovesWithPixelsAndMode) {
    uint32_t g = gr_generation(gc);
    open_graphics();
    EXPECT_NE(gr_generation(gc), g);
    g = gr_generation(gc);
    gr_set_color(gc, 4);
    gr_move_to(gc, 3, 3);
    EXPECT_EQ(gr_generation(gc), g) << "settings alone draw nothing";
    gr_put_pixel(gc, 1, 1, 2);
    EXPECT_NE(gr_generation(gc), g);
    g = gr_generation(gc);
    gr_line(gc, 0, 5, 20, 5);
    EXPECT_NE(gr_generation(gc), g);
    g = gr_generation(gc);
    gr_text_xy(gc, 100, 100, "x");
    EXPECT_NE(gr_generation(gc), g);
    g = gr_generation(gc);
    gr_close(gc);
    EXPECT_NE(gr_generation(gc), g);
}

// A drawing that exercises every XOR-drawn operation, thick, dashed and text included.
void xor_drawing() {
    gr_set_write_mode(gc, kGrXorPut);
    gr_set_color(gc, 13);
    gr_set_line_style(gc, kGrSolidLine, 0, kGrThickWidth);
    gr_line(gc, 10, 10, 300, 200);
    gr_line(gc, 50, 300, 60, 20);
    gr_rectangle(gc, 5, 5, 600, 400);
    gr_rectangle(gc, 100, 100, 101, 101);
    gr_set_line_style(gc, kGrDashedLine, 0, kGrNormWidth);
    gr_line(gc, 0, 250, 639, 260);
    gr_rectangle(gc, 20, 20, 40, 40);
    gr_set_line_style(gc, kGrSolidLine, 0, kGrNormWidth);
    gr_move_to(gc, 1, 446);
    for (int i = 1; i < 639; ++i) gr_line_to(gc, i, 446 - (i * 37 % 200));
    gr_set_text_justify(gc, kGrCenterText, kGrTopText);
    for (int font : {kGrDefaultFont, kGrTriplexFont, kGrSmallFont, kGrSansSerifFont}) {
        gr_set_text_style(gc, font, kGrHorizontal, font == kGrSmallFont ? 0 : 2);
        gr_text_xy(gc, 320, 60 + 50 * font, "Moon is 99% illuminated \xB3 Rise");
    }
}

TEST_F(Graphics, XorDrawingTwiceRestoresThePixels) {
    open_graphics();
    // A background of stripes in several colours.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; x += 7) gr_put_pixel(gc, x, y, (x + y) % 16);
    std::vector<uint8_t> before = screen_copy();
    xor_drawing();
    EXPECT_NE(screen_copy(), before);
    xor_drawing();
    EXPECT_EQ(screen_copy(), before);
}

// On black, XOR must look like copy: a pixel drawn twice in one call (a stroke
// joint, a rectangle corner, a thick line's overlap) would vanish.
TEST_F(Graphics, XorOnBlackDrawsWhatCopyDraws) {
    open_graphics();
    auto draw = [](int mode) {
        gr_clear(gc);
        gr_set_write_mode(gc, mode);
        gr_set_color(gc, 11);
        gr_set_text_justify(gc, kGrLeftText, kGrTopText);
        for (int font : {kGrDefaultFont, kGrTriplexFont, kGrSmallFont, kGrSansSerifFont}) {
            gr_set_text_style(gc, font, kGrHorizontal, 3);
            gr_text_xy(gc, 10, 20 + 60 * font, "Rise 12:34 Set \xB3 MOON %");
        }
        gr_set_line_style(gc, kGrDashedLine, 0, kGrThickWidth);
        gr_rectangle(gc, 400, 300, 402, 420);
        gr_line(gc, 300, 300, 380, 470);
        return screen_copy();
    };
    std::vector<uint8_t> copied = draw(kGrCopyPut);
    EXPECT_EQ(draw(kGrXorPut), copied);
}

TEST_F(Graphics, RectangleCornersSurviveXor) {
    open_graphics();
    gr_set_write_mode(gc, kGrXorPut);
    gr_set_color(gc, 15);
    gr_rectangle(gc, 10, 20, 30, 40);
    for (auto [x, y] : {std::pair{10, 20}, {30, 20}, {10, 40}, {30, 40}}) EXPECT_EQ(gr_get_pixel(gc, x, y), 15);
    EXPECT_EQ(lit_box().count, 2 * 21 + 2 * 19);
}

TEST_F(Graphics, LinesDrawBothEnds) {
    open_graphics();
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {{5, 5, 5, 5},     {10, 20, 30, 20}, {30, 21, 10, 21}, {40, 10, 40, 50},  {41, 50, 41, 10},
                 {50, 50, 90, 70}, {90, 80, 50, 60}, {100, 10, 110, 90}, {120, 90, 112, 10}, {200, 100, 300, 0}};
    for (const Case& c : cases) {
        gr_clear(gc);
        gr_line(gc, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(gr_get_pixel(gc, c.x1, c.y1), 15) << c.x1 << "," << c.y1;
        EXPECT_EQ(gr_get_pixel(gc, c.x2, c.y2), 15) << c.x2 << "," << c.y2;
        Box b = lit_box();
        EXPECT_EQ(b.count, std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1) << "one pixel a step";
        EXPECT_EQ(b.left, std::min(c.x1, c.x2));
        EXPECT_EQ(b.bottom, std::max(c.y1, c.y2));
    }
}

TEST_F(Graphics, LineToAndRelativeLinesMoveTheCurrentPosition) {
    open_graphics();
    gr_move_to(gc, 10, 10);
    gr_line_to(gc, 20, 10);
    gr_line_rel(gc, 0, 5);
    EXPECT_EQ(gr_get_x(gc), 20);
    EXPECT_EQ(gr_get_y(gc), 15);
    EXPECT_EQ(gr_get_pixel(gc, 10, 10), 15);
    EXPECT_EQ(gr_get_pixel(gc, 20, 15), 15);
    EXPECT_EQ(lit_box().count, 11 + 5);
}

TEST_F(Graphics, ThickLinesAreThreePixelsAcross) {
    open_graphics();
    gr_set_line_style(gc, kGrSolidLine, 0, kGrThickWidth);
    gr_line(gc, 100, 50, 100, 150);
    Box b = lit_box();
    EXPECT_EQ(b.left, 99);
    EXPECT_EQ(b.right, 101);
    EXPECT_EQ(b.top, 50);
    EXPECT_EQ(b.bottom, 150);
    EXPECT_EQ(b.count, 3 * 101);
    gr_clear(gc);
    gr_line(gc, 10, 200, 60, 210);   // mostly horizontal: thickened up and down
    b = lit_box();
    EXPECT_EQ(b.top, 199);
    EXPECT_EQ(b.bottom, 211);
    EXPECT_EQ(b.count, 3 * 51);
    gr_clear(gc);
    gr_set_line_style(gc, kGrSolidLine, 0, kGrNormWidth);
    gr_line(gc, 100, 50, 100, 150);
    EXPECT_EQ(lit_box().count, 101);
}

TEST_F(Graphics, DashedLinesFollowTheirPattern) {
    open_graphics();
    gr_set_line_style(gc, kGrUserBitLine, 0xF0F0, kGrNormWidth);
    gr_line(gc, 0, 10, 31, 10);
    for (int x = 0; x < 32; ++x) EXPECT_EQ(gr_get_pixel(gc, x, 10) != 0, (x / 4) % 2 == 0) << x;
    gr_clear(gc);
    gr_set_line_style(gc, kGrDashedLine, 0, kGrNormWidth);
    gr_line(gc, 0, 10, 159, 10);
    int lit = lit_box().count;
    EXPECT_GT(lit, 60);
    EXPECT_LT(lit, 140);
    EXPECT_EQ(gr_get_pixel(gc, 0, 10), 15) << "a dash starts the line";
    // Dashed and thick together: every dash pixel is three high.
    gr_clear(gc);
    gr_set_line_style(gc, kGrDashedLine, 0, kGrThickWidth);
    gr_line(gc, 0, 10, 159, 10);
    EXPECT_EQ(lit_box().count, 3 * lit);
}

TEST_F(Graphics, BarsFillWithoutAnOutlineAndIgnoreXor) {
    open_graphics();
    gr_set_color(gc, 15);
    gr_set_fill_style(gc, kGrSolidFill, 4);
    gr_set_write_mode(gc, kGrXorPut);
    gr_bar(gc, 30, 40, 10, 20);   // corners in either order
    Box b = lit_box();
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 20);
    EXPECT_EQ(b.right, 30);
    EXPECT_EQ(b.bottom, 40);
    EXPECT_EQ(b.count, 21 * 21);
    for (int y = 20; y <= 40; ++y)
        for (int x = 10; x <= 30; ++x) ASSERT_EQ(gr_get_pixel(gc, x, y), 4);
    gr_bar(gc, 10, 20, 30, 40);
    EXPECT_EQ(gr_get_pixel(gc, 20, 30), 4) << "a bar is copied, not XORed";
    // The empty fill erases, whatever its colour argument.
    gr_set_fill_style(gc, kGrEmptyFill, 0);
    gr_bar(gc, 0, 0, 639, 479);
    EXPECT_EQ(lit_box().count, 0);
}

TEST_F(Graphics, PutPixelSetsDirectlyAndGetPixelReadsBack) {
    open_graphics();
    gr_set_write_mode(gc, kGrXorPut);
    gr_put_pixel(gc, 7, 9, 12);
    gr_put_pixel(gc, 7, 9, 12);
    EXPECT_EQ(gr_get_pixel(gc, 7, 9), 12);
    gr_put_pixel(gc, 639, 479, 3);
    EXPECT_EQ(gr_get_pixel(gc, 639, 479), 3);
    gr_put_pixel(gc, 640, 0, 3);
    gr_put_pixel(gc, -1, 5, 3);
    gr_put_pixel(gc, 5, 480, 3);
    EXPECT_EQ(gr_get_pixel(gc, 640, 0), 0);
    EXPECT_EQ(gr_get_pixel(gc, -1, 5), 0);
    EXPECT_EQ(lit_box().count, 2);
}

TEST_F(Graphics, DrawingIsClippedToTheScreen) {
    open_graphics(200);
    std::vector<uint8_t> below_before(gr_pixels(gc) + 200 * kGrWidthPx, gr_pixels(gc) + kGrMaxHeightPx * kGrWidthPx);
    gr_set_line_style(gc, kGrSolidLine, 0, kGrThickWidth);
    gr_line(gc, -50, -50, 700, 700);
    gr_line(gc, 320, 100, 320, 100000);
    gr_line(gc, -2000000000, 150, 2000000000, 150);     // far past both edges: the whole row
    gr_line(gc, 100000, -5, 100000, 900);               // entirely off the screen
    gr_rectangle(gc, -10, -10, 649, 209);
    gr_set_fill_style(gc, kGrSolidFill, 9);
    gr_bar(gc, 600, 190, 900, 900);
    gr_set_text_style(gc, kGrTriplexFont, kGrHorizontal, 10);
    gr_text_xy(gc, 600, 180, "Clipped");
    gr_text_xy(gc, -30, -10, "Clipped");
    std::vector<uint8_t> below_after(gr_pixels(gc) + 200 * kGrWidthPx, gr_pixels(gc) + kGrMaxHeightPx * kGrWidthPx);
    EXPECT_EQ(below_before, below_after) << "nothing written under the 200-line screen";
    for (int x = 0; x < 640; ++x) ASSERT_EQ(gr_get_pixel(gc, x, 150) != 0, true) << x;
    EXPECT_EQ(gr_get_pixel(gc, 639, 199), 9);
    EXPECT_EQ(gr_get_pixel(gc, 0, 0), 15);
    EXPECT_EQ(gr_get_pixel(gc, 320, 199), 15);
}

TEST_F(Graphics, TheBoxCharacterIsAVerticalBar) {
    const uint8_t* bar = font_8x8[0xB3];
    int run = 0;
    for (int b = 0; b < 8; ++b) run += (bar[0] >> b) & 1;
    EXPECT_GE(run, 1);
    EXPECT_LE(run, 3);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(bar[r], bar[0]) << "row " << r;
    EXPECT_EQ(font_8x16[0xB3][0], font_8x16[0xB3][15]);
    EXPECT_NE(font_8x16[0xB3][0], 0);
    // A few more that the screens use: the double frame, the full block, 'A'.
    EXPECT_EQ(font_8x8[0xDB][0], 0xFF);
    EXPECT_EQ(font_8x8[0xCD][0] | font_8x8[0xCD][7], 0);
    EXPECT_NE(std::memcmp(font_8x8['A'], font_8x8['B'], 8), 0);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(font_8x16[' '][r], 0);
}

// Text of each font: width and height as the style says, and placed by the
// justification (its top row at y for top; centred or left at x).
TEST_F(Graphics, TextIsMeasuredAndPlacedByTheJustification) {
    open_graphics();
    struct Case {
        int font, size;
        int mult_x, div_x, mult_y, div_y;
        int height;   // of "H"
    } cases[] = {
        {kGrDefaultFont, 1, 1, 1, 1, 1, 8},    {kGrDefaultFont, 2, 1, 1, 1, 1, 16},
        {kGrDefaultFont, 0, 5, 1, 5, 1, 8},    {kGrTriplexFont, 4, 1, 1, 1, 1, 24},
        {kGrTriplexFont, 3, 1, 1, 1, 1, 18},   {kGrTriplexFont, 0, 1, 1, 1, 4, 7},
        {kGrSansSerifFont, 1, 1, 1, 1, 1, 13}, {kGrSansSerifFont, 4, 1, 1, 1, 1, 24},
        {kGrSmallFont, 4, 1, 1, 1, 1, 7},      {kGrSmallFont, 0, 2, 1, 3, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << c.font << " size " << c.size);
        gr_set_user_char_size(gc, c.mult_x, c.div_x, c.mult_y, c.div_y);
        gr_set_text_style(gc, c.font, kGrHorizontal, c.size);
        ASSERT_EQ(gr_result(gc), kGrOk);
        EXPECT_EQ(gr_text_height(gc, "H"), c.height);
        int w1 = gr_text_width(gc, "H"), w4 = gr_text_width(gc, "HHHH");
        EXPECT_GT(w1, 0);
        EXPECT_NEAR(w4, 4 * w1, 2);
        EXPECT_EQ(gr_text_width(gc, ""), 0);

        gr_clear(gc);
        gr_set_text_justify(gc, kGrLeftText, kGrTopText);
        gr_text_xy(gc, 100, 200, "HHHH");
        Box b = lit_box();
        EXPECT_EQ(b.top, 200);
        // The bitmap font's cell has a blank bottom row; a stroked 'H' fills its height.
        EXPECT_LE(b.bottom - b.top + 1, c.height);
        EXPECT_GE(b.bottom - b.top + 1, c.height - c.height / 8);
        EXPECT_GE(b.left, 100);
        EXPECT_LE(b.left, 100 + w1 / 2);
        EXPECT_LE(b.right, 100 + w4);

        gr_clear(gc);
        gr_set_text_justify(gc, kGrCenterText, kGrTopText);
        gr_text_xy(gc, 320, 50, "HHHH");
        b = lit_box();
        EXPECT_EQ(b.top, 50);
        EXPECT_NEAR((b.left + b.right) / 2.0, 320, 2.0);
    }
}

// The sizes the chart uses fit the rows of its layout.
TEST_F(Graphics, StrokedSizesFitTheChartsRows) {
    struct Case {
        int lines, font, size, mult_x, div_x, mult_y, div_y;
        int y, limit_y;        // drawn at y; must end above limit_y
        const char* text;
        int min_w, max_w;      // width range in pixels
    } cases[] = {
        // Subtitle between y 16 (9) and the status line.
        {480, kGrTriplexFont, 4, 1, 1, 1, 1, 16, 49, "Quillby", 100, 200},
        {350, kGrTriplexFont, 3, 1, 1, 1, 1, 16, 41, "Quillby", 75, 150},
        {200, kGrTriplexFont, 0, 1, 1, 1, 4, 9, 18, "Quillby", 100, 200},
        // Day labels under the status line, centred on the day's noon (about
        // 170 px from the label's start at midnight + 35).
        {480, kGrSansSerifFont, 1, 1, 1, 1, 1, 57, 79, "am Sat Jan 01 pm", 150, 200},
        {200, kGrSmallFont, 0, 2, 1, 3, 4, 26, 33, "am Sat Jan 01 pm", 150, 200},
        // The status line of the 200-line screen, and its moon line within the width.
        {200, kGrSmallFont, 0, 1, 1, 3, 4, 18, 26, "Calculating Predictions ...", 60, 200},
        {200, kGrSmallFont, 0, 3, 2, 3, 4, 192, 200,
         "Moon is FULL and nearest and 99% illuminated   \xB3   Moon is farthest and 98% illuminated", 400, 639},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, font " << c.font << ": " << c.text);
        open_graphics(c.lines);
        gr_set_user_char_size(gc, c.mult_x, c.div_x, c.mult_y, c.div_y);
        gr_set_text_style(gc, c.font, kGrHorizontal, c.size);
        gr_set_text_justify(gc, kGrLeftText, kGrTopText);
        gr_text_xy(gc, 0, c.y, c.text);
        Box b = lit_box();
        EXPECT_GE(b.top, c.y - 1) << "only the bar may rise above the capitals";
        EXPECT_LT(b.bottom, c.limit_y);
        int w = gr_text_width(gc, c.text);
        EXPECT_GE(w, c.min_w);
        EXPECT_LE(w, c.max_w);
        EXPECT_LE(b.right, w + 1);
        gr_close(gc);
    }
}

TEST_F(Graphics, StrokedFontsShowTheBoxBarAndSkipWhatTheyLack) {
    open_graphics();
    gr_set_text_style(gc, kGrSansSerifFont, kGrHorizontal, 1);
    EXPECT_EQ(gr_text_width(gc, "\xB3"), gr_text_width(gc, "|"));
    EXPECT_EQ(gr_text_width(gc, "a\x01" "b"), gr_text_width(gc, "ab"));
    gr_text_xy(gc, 50, 50, "\xB3");
    Box b = lit_box();
    EXPECT_GT(b.bottom - b.top, gr_text_height(gc, "H")) << "a bar taller than the capitals";
    EXPECT_LE(b.right - b.left, 1);
}

TEST_F(Graphics, CaptionsAreKeptAndClearedAtStart) {
    gr_set_caption(gc, kGrCaptionStatus, "Calculating Predictions ...");
    gr_set_caption(gc, kGrCaptionCorner, "7:42");
    EXPECT_STREQ(gr_caption(gc, kGrCaptionStatus), "Calculating Predictions ...");
    EXPECT_STREQ(gr_caption(gc, kGrCaptionCorner), "7:42");
    EXPECT_STREQ(gr_caption(gc, 5), "");
    std::string long_text(200, 'x');
    gr_set_caption(gc, kGrCaptionStatus, long_text.c_str());
    EXPECT_EQ(std::strlen(gr_caption(gc, kGrCaptionStatus)), 80u);
    open_graphics();
    EXPECT_STREQ(gr_caption(gc, kGrCaptionStatus), "");
    EXPECT_STREQ(gr_caption(gc, kGrCaptionCorner), "");
}

TEST_F(Graphics, DrawingWithGraphicsClosedDoesNothing) {
    std::vector<uint8_t> before = screen_copy();
    gr_line(gc, 0, 0, 100, 100);
    EXPECT_EQ(gr_result(gc), kGrNoInitGraph);
    gr_text_xy(gc, 0, 0, "x");
    gr_bar(gc, 0, 0, 10, 10);
    EXPECT_EQ(screen_copy(), before);
}

}  // namespace
