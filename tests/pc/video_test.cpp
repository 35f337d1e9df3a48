// BIOS video services on the text memory: write with a count, scrolling,
// cursor position and shape.
#include <gtest/gtest.h>

#include <string>

#include "frontend/headless/headless.h"
#include "pc/frontend.h"
#include "pc/video.h"

namespace {

class Video : public ::testing::Test {
protected:
    void SetUp() override {
        headless_install();
        // Row r is filled with the letter 'A' + r in attribute r.
        for (int r = 0; r < kTextRows; ++r) {
            bios_set_cursor(r, 0);
            bios_write_char_attr(static_cast<uint8_t>('A' + r), static_cast<uint8_t>(r), kTextCols);
        }
    }
    void TearDown() override { headless_uninstall(); }
};

// The characters of row `row`, columns left..right.
std::string span(int row, int left, int right) { return headless_text_at(row, left, right - left + 1); }

TEST_F(Video, WriteWithCountRunsIntoNextRowsAndKeepsTheCursor) {
    bios_set_cursor(3, 78);
    bios_write_char_attr('*', 0x4E, 5);
    EXPECT_EQ(span(3, 76, 79), "DD**");
    EXPECT_EQ(span(4, 0, 3), "***E");
    EXPECT_EQ(headless_attr(4, 2), 0x4E);
    EXPECT_EQ(headless_attr(4, 3), 4);
    HeadlessCursor c = headless_cursor();
    EXPECT_EQ(c.row, 3);
    EXPECT_EQ(c.col, 78);
}

TEST_F(Video, WriteStopsAtTheEndOfTheScreenAndOffScreenWritesNothing) {
    bios_set_cursor(24, 78);
    bios_write_char_attr('#', 0x07, 100);
    EXPECT_EQ(span(24, 76, 79), "YY##");
    EXPECT_EQ(headless_char(0, 0), 'A');   // nothing wrapped round
    bios_set_cursor(30, 0);                // parked off the screen
    bios_write_char_attr('!', 0x07, 1);
    bios_set_cursor(-1, 5);
    bios_write_char_attr('!', 0x07, 1);
    EXPECT_EQ(headless_screen().find('!'), std::string::npos);
    int row, col;
    bios_get_cursor(&row, &col);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(col, 5);
}

TEST_F(Video, ScrollMovesTheRectangleOnlyAndFillsWithBlanks) {
    struct Case { bool up; int lines; const char* rows_2_to_6; };
    // Rectangle rows 2..6, columns 10..19; outside it nothing changes.
    const Case cases[] = {
        {true, 1, "DEFG "},
        {true, 3, "FG   "},
        {false, 1, " CDEF"},
        {false, 2, "  CDE"},
        {true, 0, "     "},     // 0 lines blanks the rectangle
        {false, 0, "     "},
        {true, 5, "     "},     // as many lines as rows: blank too
        {false, 9, "     "},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.up) bios_scroll_up(c.lines, 0x1E, 2, 10, 6, 19);
        else bios_scroll_down(c.lines, 0x1E, 2, 10, 6, 19);
        std::string got;
        for (int r = 2; r <= 6; ++r) {
            got += static_cast<char>(headless_char(r, 10));
            EXPECT_EQ(headless_char(r, 9), 'A' + r);
            EXPECT_EQ(headless_char(r, 20), 'A' + r);
            EXPECT_EQ(headless_char(r, 19), headless_char(r, 10));
        }
        EXPECT_EQ(got, c.rows_2_to_6) << (c.up ? "up " : "down ") << c.lines;
        EXPECT_EQ(span(1, 10, 19), "BBBBBBBBBB");
        EXPECT_EQ(span(7, 10, 19), "HHHHHHHHHH");
        // A moved row keeps its attribute; a blank row takes the fill attribute.
        for (int r = 2; r <= 6; ++r) {
            if (headless_char(r, 10) == ' ') EXPECT_EQ(headless_attr(r, 15), 0x1E);
            else EXPECT_EQ(headless_attr(r, 15), headless_char(r, 10) - 'A');
        }
    }
}

TEST_F(Video, ScrollOfTheWholeScreenClipsToIt) {
    bios_scroll_up(0, 0x1E, 0, 0, 24, 79);
    EXPECT_EQ(headless_row(0), std::string(80, ' '));
    EXPECT_EQ(headless_attr(24, 79), 0x1E);
    SetUp();
    bios_scroll_up(1, 0x07, 0, 0, 40, 100);   // beyond the screen: clipped to 24, 79
    EXPECT_EQ(headless_char(0, 0), 'B');
    EXPECT_EQ(headless_char(23, 79), 'Y');
    EXPECT_EQ(headless_char(24, 0), ' ');
}

TEST_F(Video, CursorShapeAndModes) {
    HeadlessCursor c = headless_cursor();
    EXPECT_EQ(c.start_line, 6);
    EXPECT_EQ(c.end_line, 7);
    EXPECT_TRUE(c.visible);
    bios_set_cursor_shape(0x20, 0);
    EXPECT_FALSE(headless_cursor().visible);
    bios_set_cursor_shape(3, 7);
    c = headless_cursor();
    EXPECT_TRUE(c.visible);
    EXPECT_EQ(c.start_line, 3);
    EXPECT_EQ(bios_video_mode(), 3);
    bios_set_video_mode(7);
    EXPECT_EQ(bios_video_mode(), 7);
    c = headless_cursor();
    EXPECT_EQ(c.start_line, 12);
    EXPECT_EQ(c.end_line, 13);
    EXPECT_EQ(headless_char(5, 5), ' ');   // a mode set clears the screen
    video_reset();
    EXPECT_EQ(bios_video_mode(), 3);
    EXPECT_EQ(headless_attr(0, 0), 0x07);
}

TEST_F(Video, PresentCountsOnlyChangedScreens) {
    int before = headless_repaints();
    pc_wait_input(0);
    EXPECT_EQ(headless_repaints(), before + 1);   // SetUp drew the rows
    pc_wait_input(0);
    EXPECT_EQ(headless_repaints(), before + 1);
    video_memory()[0] = 'z';
    pc_wait_input(0);
    EXPECT_EQ(headless_repaints(), before + 2);
    EXPECT_EQ(headless_row(0).substr(0, 2), "zA");
}

}  // namespace
