// Screen cells, frames, attribute fitting, rectangles and the text helpers.
#include "textui/screen.h"

#include "pc/video.h"
#include "textui/harness.h"
#include "textui/reset.h"

namespace {

using ScreenTest = TextUiTest;

TEST_F(ScreenTest, AttributeFittingOnEachDisplayClass) {
    struct Case {
        int attr, mono;
    };
    const Case cases[] = {
        {0x4E, 0x0F},   // yellow on red: normal, bright
        {0x70, 0x70},   // reverse stays
        {0x1E, 0x0F},   // yellow on blue
        {0x07, 0x07},
        {0x00, 0x00},
        {0x40, 0x70},   // black on red: reverse
        {0x77, 0x07},   // grey on grey: normal
        {0x6F, 0x0F},
        {0xCE, 0x8F},   // blink and intensity kept
        {0x71, 0x70},   // blue on grey: reverse
    };
    for (int mode : {7, 0, 2, 3}) {
        textui_reset();
        bios_set_video_mode(mode);
        for (const Case& c : cases) {
            int a = c.attr;
            scr_fit_attr(&a);
            EXPECT_EQ(a, mode == 3 ? c.attr : c.mono) << "mode " << mode << " attr " << std::hex << c.attr;
        }
        EXPECT_EQ(scr_set_attr(0x4E), mode == 3 ? 0x4E : 0x0F);
        EXPECT_EQ(scr_get_frame_attr(), mode == 3 ? 0x4E : 0x0F);
    }
}

TEST_F(ScreenTest, DisplayClassIsFixedAtFirstUse) {
    int a = 0x4E;
    scr_fit_attr(&a);   // colour mode 3 seen first
    bios_set_video_mode(7);
    a = 0x4E;
    scr_fit_attr(&a);
    EXPECT_EQ(a, 0x4E);
}

TEST_F(ScreenTest, SetAttrMinusOneOnlyReads) {
    scr_set_attr(0x1E);
    EXPECT_EQ(scr_set_attr(-1), 0x1E);
    EXPECT_EQ(scr_get_frame_attr(), 0x1E);
}

TEST_F(ScreenTest, FrameStylesAndDrawingOrder) {
    struct Case {
        int style;
        uint8_t h, v, tl, tr, bl, br;
    };
    const Case cases[] = {
        {1, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
        {2, 0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},
        {3, 0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
        {4, 0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},
        {5, '-', '|', '+', '+', '+', '+'},
        {'*', '*', '*', '*', '*', '*', '*'},
    };
    for (const Case& c : cases) {
        video_reset();
        scr_set_attr(0x2A);
        scr_frame(3, 10, 6, 15, static_cast<int16_t>(c.style));
        SCOPED_TRACE(c.style);
        EXPECT_EQ(headless_char(3, 10), c.tl);
        EXPECT_EQ(headless_char(3, 15), c.tr);
        EXPECT_EQ(headless_char(6, 10), c.bl);
        EXPECT_EQ(headless_char(6, 15), c.br);
        for (int col = 11; col <= 14; ++col) {
            EXPECT_EQ(headless_char(3, col), c.h);
            EXPECT_EQ(headless_char(6, col), c.h);
        }
        for (int row = 4; row <= 5; ++row) {
            EXPECT_EQ(headless_char(row, 10), c.v);
            EXPECT_EQ(headless_char(row, 15), c.v);
            EXPECT_EQ(headless_char(row, 12), ' ') << "inside stays untouched";
        }
        EXPECT_EQ(headless_attr(6, 15), 0x2A);
        EXPECT_EQ(headless_char(3, 16), ' ');
        HeadlessCursor cur = headless_cursor();
        EXPECT_EQ(cur.row, 6);
        EXPECT_EQ(cur.col, 15) << "the last corner doesn't move the cursor";
    }
}

TEST_F(ScreenTest, SeparatorStyles) {
    struct Case {
        int style;
        uint8_t left, line, right;
    };
    const Case cases[] = {{1, 0xC3, 0xC4, 0xB4}, {2, 0xC6, 0xCD, 0xB5}, {3, 0xCC, 0xCD, 0xB9},
                          {4, 0xC7, 0xC4, 0xB6}, {5, '+', '-', '+'},    {'=', '=', '=', '='}};
    for (const Case& c : cases) {
        video_reset();
        scr_separator(4, 2, 6, static_cast<int16_t>(c.style));
        EXPECT_EQ(raw_text(4, 1, 7), std::string({' ', static_cast<char>(c.left), static_cast<char>(c.line),
                                                  static_cast<char>(c.line), static_cast<char>(c.line),
                                                  static_cast<char>(c.right), ' '}))
            << "style " << c.style;
    }
}

TEST_F(ScreenTest, CharacterWritesAndCursor) {
    scr_set_cursor(0, 78);
    scr_put_char_repeat('x', 0x13, 4);
    EXPECT_EQ(raw_text(0, 78, 2), "xx");
    EXPECT_EQ(raw_text(1, 0, 3), "xx ") << "a repeat runs on into the next row";
    EXPECT_EQ(headless_cursor().col, 78);

    scr_set_cursor(5, 5);
    scr_put_char('q', 0x21);
    EXPECT_EQ(headless_cursor().col, 5);
    scr_put_text("ab\tc", 0x22);
    EXPECT_EQ(raw_text(5, 5, 4), "ab\tc") << "control characters are cells";
    EXPECT_EQ(headless_attr(5, 8), 0x22);
    EXPECT_EQ(headless_cursor().col, 9);

    scr_set_attr(0x3C);
    scr_put_text_at(7, 70, "end");
    EXPECT_EQ(raw_text(7, 70, 3), "end");
    EXPECT_EQ(headless_attr(7, 72), 0x3C);

    scr_set_cursor(30, 0);
    EXPECT_EQ(headless_cursor().row, 30) << "no range check";
}

TEST_F(ScreenTest, ClearBlanksInAttrAndHomesCursor) {
    fill_pattern();
    scr_set_cursor(9, 9);
    scr_clear(0x1E);
    for (int r : {0, 12, 24})
        for (int c : {0, 40, 79}) {
            EXPECT_EQ(headless_char(r, c), ' ');
            EXPECT_EQ(headless_attr(r, c), 0x1E);
        }
    EXPECT_EQ(headless_cursor().row, 0);
    EXPECT_EQ(headless_cursor().col, 0);
}

TEST_F(ScreenTest, CursorPositionAndShapes) {
    scr_set_cursor(12, 34);
    EXPECT_EQ(scr_save_cursor(), (12 << 8) | 34);
    scr_set_cursor(1, 1);
    scr_restore_cursor(0);
    EXPECT_EQ(headless_cursor().row, 12);
    EXPECT_EQ(headless_cursor().col, 34);
    scr_restore_cursor((3 << 8) | 4);
    int16_t r, c;
    scr_get_cursor(&r, &c);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 4);

    scr_cursor_hide();
    EXPECT_FALSE(headless_cursor().visible);
    scr_cursor_normal();
    EXPECT_TRUE(headless_cursor().visible);
    EXPECT_EQ(headless_cursor().start_line, 6);
    EXPECT_EQ(headless_cursor().end_line, 7);
    bios_set_video_mode(7);
    scr_cursor_hide();
    scr_cursor_normal();
    EXPECT_EQ(headless_cursor().start_line, 12);
    EXPECT_EQ(headless_cursor().end_line, 13);
}

TEST_F(ScreenTest, RectanglesAndWholeScreenRoundTrip) {
    fill_pattern();
    const ScreenBytes before = screen_bytes();
    uint8_t buf[3 * 5 * 2];
    scr_save_rect(2, 76, 4, 80, buf);   // one column off the screen: skipped
    EXPECT_EQ(buf[0], ch_of(before, 2, 76));
    EXPECT_EQ(buf[1], attr_of(before, 2, 76));
    EXPECT_EQ(buf[10], ch_of(before, 3, 76)) << "rows are 2 * width bytes apart";
    scr_save_screen();
    scr_clear(0x07);
    scr_restore_rect(2, 76, 4, 80, buf);
    EXPECT_EQ(ch_of(screen_bytes(), 3, 77), ch_of(before, 3, 77));
    EXPECT_EQ(ch_of(screen_bytes(), 5, 0), ' ') << "nothing beyond the rectangle";
    scr_restore_screen();
    EXPECT_EQ(screen_bytes(), before);
    scr_clear(0x07);
    scr_restore_screen();   // the buffer is gone: a second restore changes nothing
    EXPECT_EQ(ch_of(screen_bytes(), 0, 0), ' ');
}

TEST_F(ScreenTest, BeepUsesBeepFrequency) {
    scr_beep();
    EXPECT_EQ(headless_last_beep_hz(), 33000);
}

TEST_F(ScreenTest, TextHelpers) {
    struct Case {
        const char* text;
        int width;
        const char* centred;
        const char* padded;
        const char* trimmed;
    };
    const Case cases[] = {
        {"May", 22, "         May          ", "May                   ", "May"},
        {"ab", 6, "  ab  ", "ab    ", "ab"},
        {"  x y \t\r\n", 4, "  x y \t\r\n", "x y ", "x y"},
        {"toolong", 3, "toolong", "toolong", "toolong"},
        {"", 3, "   ", "   ", ""},
        {" \t\v\f ", 2, " \t\v\f ", "  ", ""},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_STREQ(text_center(c.text, out, static_cast<int16_t>(c.width)), c.centred) << c.text;
        EXPECT_STREQ(text_pad(c.text, out, static_cast<int16_t>(c.width)), c.padded) << c.text;
        EXPECT_EQ(text_trim(c.text, out), static_cast<int16_t>(std::strlen(c.trimmed)));
        EXPECT_STREQ(out, c.trimmed);
    }
    char same[] = "  in place  ";
    EXPECT_EQ(text_trim(same, same), 8);
    EXPECT_STREQ(same, "in place");
}

}  // namespace
