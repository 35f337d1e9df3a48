// The window stack: opening, restacking, closing in any order, printing,
// titles, separators, reframing and shadows.
#include "textui/windows.h"

#include <string>

#include "textui/harness.h"
#include "textui/reset.h"

namespace {

using WindowsTest = TextUiTest;

// Corners are inclusive screen cells in the order win_open takes them. Style 0 has no frame, the
// others used here have one that takes a cell on each side, so {2, 4, 12, 40, 1} leaves 9 rows by
// 35 columns inside.
struct Rect {
    int16_t top, left, bottom, right, style;
};

// Five overlapping windows, the later ones partly over the earlier ones.
const Rect kStack[] = {
    {2, 4, 12, 40, 1}, {5, 20, 15, 60, 2}, {8, 10, 20, 30, 3}, {1, 35, 9, 75, 0}, {10, 25, 22, 70, 4},
};

// Opens window i of kStack in its own colours and writes something of its own into it.
Window open_marked(int i) {
    const Rect& r = kStack[i];
    // win_open takes the colours set before it. They depend on i, not on the handle, so window 0
    // looks the same whenever it is opened, and a cell restored from the wrong window differs in
    // attribute even where both are blank.
    win_set_colors(0x10 + i, 0x20 + i);
    Window w = win_open(r.top, r.left, r.bottom, r.right, r.style);
    win_print(w, ("window " + std::to_string(i) + " here\nsecond line").c_str());
    return w;
}

// The screen that opening only the windows in `keep` (in kStack order) over the pattern gives.
ScreenBytes reference_screen(const std::vector<int>& keep) {
    // The reset on entry drops whatever the caller has open, so callers must not hold live windows
    // across this call.
    textui_reset();
    fill_pattern();
    for (int i : keep) open_marked(i);
    ScreenBytes s = screen_bytes();
    // Callers go straight on to fill the pattern and open their own stack, so none of the windows
    // opened here may survive. The screen has to be copied before this.
    textui_reset();
    return s;
}

TEST_F(WindowsTest, TwentySixthOpenFailsAndChangesNothing) {
    fill_pattern();
    for (int i = 0; i < kMaxWindows; ++i) {
        win_set_colors(0x17, 0x1F);
        EXPECT_EQ(win_open(static_cast<int16_t>(i % 20), static_cast<int16_t>(i * 2), static_cast<int16_t>(i % 20 + 4),
                           static_cast<int16_t>(i * 2 + 10), static_cast<int16_t>(1 + i % 4)),
                  i);
    }
    // A failed open must leave both the cells and the cursor as they are, so both are recorded
    // while all 25 handles are taken.
    const ScreenBytes full = screen_bytes();
    const HeadlessCursor cursor = headless_cursor();
    EXPECT_EQ(win_open(0, 0, 5, 5, 1), -1);
    // The shadowed form has to fail before it greys anything, or the screen comparison below would
    // show the strips.
    EXPECT_EQ(win_open_shadowed(0, 0, 5, 5, 1), -1);
    EXPECT_EQ(screen_bytes(), full);
    EXPECT_EQ(win_current(), 24);
    EXPECT_EQ(win_open_count(), 25);
    EXPECT_EQ(headless_cursor().row, cursor.row);
    EXPECT_EQ(headless_cursor().col, cursor.col);
    // Freeing one handle makes it the next one taken.
    win_close(7);
    EXPECT_EQ(win_open(0, 0, 5, 5, 1), 7);
}

TEST_F(WindowsTest, ClosingInAnyOrderShowsTheRemainingWindowsExactly) {
    const std::vector<std::vector<int>> orders = {
        {4, 3, 2, 1, 0},   // top first
        {0, 1, 2, 3, 4},   // bottom first, with others over it
        {2, 0, 4, 1, 3},
        {1, 3, 0, 2, 4},
        {3, 4, 2, 0, 1},
    };
    for (const auto& order : orders) {
        // The expected screen after each close, worked out before the run.
        std::vector<ScreenBytes> expected;
        std::vector<int> remaining = {0, 1, 2, 3, 4};
        for (int gone : order) {
            // For the order {2, 0, 4, 1, 3} the window sets are {0, 1, 3, 4}, {1, 3, 4}, {1, 3},
            // {3} and finally none, which is the bare pattern. Doing this in the same loop as the
            // closes would not work, because reference_screen resets the live stack.
            std::erase(remaining, gone);
            expected.push_back(reference_screen(remaining));
        }
        fill_pattern();
        const ScreenBytes pattern = screen_bytes();
        Window handles[5];
        for (int i = 0; i < 5; ++i) handles[i] = open_marked(i);
        for (size_t step = 0; step < order.size(); ++step) {
            EXPECT_EQ(win_close(handles[order[step]]), 0);
            EXPECT_EQ(screen_bytes(), expected[step]) << "after closing window " << order[step];
        }
        EXPECT_EQ(screen_bytes(), pattern);
        EXPECT_EQ(win_current(), -1);
        EXPECT_EQ(win_close(0), -1) << "nothing open";
        EXPECT_EQ(win_activate(0), -1);
        EXPECT_EQ(headless_cursor().row, 0);
    }
}

TEST_F(WindowsTest, WritingIntoACoveredWindowRaisesIt) {
    // Expected: the same windows opened with window 0 last.
    textui_reset();
    fill_pattern();
    open_marked(1);
    open_marked(2);
    // Opened third, this window gets a different handle from w0 below, but its index 0 gives it
    // the same place, colours and text, so the two screens can be compared byte for byte.
    Window last = open_marked(0);
    win_print(last, " and more");
    const ScreenBytes raised = screen_bytes();
    // Besides giving the screen for the last check, this call clears the three windows above, so
    // the second half starts with an empty stack.
    const ScreenBytes without0 = reference_screen({1, 2});

    fill_pattern();
    Window w0 = open_marked(0);
    Window w1 = open_marked(1);
    Window w2 = open_marked(2);
    EXPECT_EQ(win_print(w0, " and more"), 0);
    EXPECT_EQ(screen_bytes(), raised);
    EXPECT_EQ(win_current(), w0);
    // The records form a list linked by handle, with -1 at both ends. Opening gave w0, w1, w2 from
    // bottom to top; raising w0 gives w1, w2, w0, and the other two keep their order.
    EXPECT_EQ(win_record(w0)->below, w2);
    EXPECT_EQ(win_record(w2)->below, w1);
    EXPECT_EQ(win_record(w1)->below, -1);
    EXPECT_EQ(win_record(w1)->above, w2);
    EXPECT_EQ(win_record(w0)->above, -1);
    // The hardware cursor follows window 0's own cursor.
    const WindowRecord* r = win_record(w0);
    // The 1 steps over the frame. "second line" left the cursor at row 1, column 11, and the nine
    // characters of " and more" take it to column 20, so the screen position is row 4, column 25.
    EXPECT_EQ(headless_cursor().row, r->top + 1 + r->cur_row);
    EXPECT_EQ(headless_cursor().col, r->left + 1 + r->cur_col);

    win_close(w0);
    EXPECT_EQ(screen_bytes(), without0);
}

TEST_F(WindowsTest, ActivatingTheMiddleWindowKeepsEveryWindowsCells) {
    fill_pattern();
    Window w[3];
    for (int i = 0; i < 3; ++i) w[i] = open_marked(i);
    // Each call raises a window that is not on top. From bottom to top the stack goes from 0, 1, 2
    // to 0, 2, 1, then back to 0, 1, 2, then to 0, 2, 1 again, so cells hidden by one raise must
    // come back intact at the next.
    EXPECT_EQ(win_activate(w[1]), 1);
    EXPECT_EQ(win_activate(w[2]), 1);
    EXPECT_EQ(win_activate(w[1]), 1);
    win_close(w[1]);
    EXPECT_EQ(screen_bytes(), reference_screen({0, 2}));
}

TEST_F(WindowsTest, OpenDrawsBlankFramedWindowInItsColours) {
    fill_pattern();
    win_set_colors(0x1E, 0x6E);
    Window w = win_open(3, 5, 7, 20, 2);
    // The first colour fills the inner area and the second draws the frame. 0xD5 is the code page
    // 437 corner with a double horizontal and a single vertical line.
    EXPECT_EQ(headless_char(3, 5), 0xD5);
    EXPECT_EQ(headless_attr(3, 5), 0x6E);
    EXPECT_EQ(headless_char(5, 12), ' ');
    EXPECT_EQ(headless_attr(5, 12), 0x1E);
    EXPECT_EQ(headless_cursor().row, 4);
    EXPECT_EQ(headless_cursor().col, 6);
    const WindowRecord* r = win_record(w);
    // Last row and column count from 0 inside the frame: 7 - 3 - 2 = 2 and 20 - 5 - 2 = 13. The
    // frameless window below loses nothing to a frame: 12 - 10 = 2 and 19 - 10 = 9.
    EXPECT_EQ(r->last_row, 2);
    EXPECT_EQ(win_last_row(w), 2);
    EXPECT_EQ(win_last_col(w), 13);
    Window u = win_open(10, 10, 12, 19, 0);
    EXPECT_EQ(win_last_row(u), 2);
    EXPECT_EQ(win_last_col(u), 9);
    EXPECT_EQ(headless_cursor().row, 10);
    EXPECT_EQ(headless_cursor().col, 10);
}

TEST_F(WindowsTest, GotoPullsPositionsPastTheInnerAreaBack) {
    win_set_colors(0x07, 0x07);
    Window framed = win_open(2, 2, 8, 20, 1);
    Window bare = win_open(12, 30, 16, 50, 0);
    struct Case {
        Window w;
        int row, col, screen_row, screen_col;
    };
    // The framed window's last inner cell is 4, 16, so 5, 17 is pulled back to it and lands on
    // screen at 2 + 1 + 4 = 7 and 2 + 1 + 16 = 19. The bare one ends at 4, 20 with no offset for a
    // frame.
    const Case cases[] = {
        {framed, 0, 0, 3, 3},   {framed, 4, 16, 7, 19}, {framed, 5, 17, 7, 19},
        {framed, 99, 99, 7, 19}, {bare, 0, 0, 12, 30},  {bare, 4, 20, 16, 50},
        {bare, 9, 99, 16, 50},
    };
    for (const Case& c : cases) {
        // The bare window was opened last, so the first case also shows the hardware cursor going
        // to a window that was not on top.
        win_goto(c.w, static_cast<int16_t>(c.row), static_cast<int16_t>(c.col));
        EXPECT_EQ(headless_cursor().row, c.screen_row) << c.row << "," << c.col;
        EXPECT_EQ(headless_cursor().col, c.screen_col) << c.row << "," << c.col;
        const WindowRecord* r = win_record(c.w);
        // framed serves as the offset itself, 1 with a frame and 0 without, and cur_row holds the
        // position after it was pulled back.
        EXPECT_EQ(r->top + r->framed + r->cur_row, c.screen_row);
    }
}

class PrintTest : public WindowsTest {
protected:
    Window w = -1;
    // Framed, inner area 3 rows of 10 columns at screen rows 6..8, columns 11..20.
    void SetUp() override {
        WindowsTest::SetUp();
        scr_set_attr(0x07);
        win_set_colors(0x1F, 0x2E);
        w = win_open(5, 10, 9, 21, 1);
    }
    std::string inner(int row) { return raw_text(6 + row, 11, 10); }
};

TEST_F(PrintTest, WrapsAtTheRightEdgeAndScrollsAtTheBottom) {
    scr_set_attr(0x07);
    // Ten characters fill row 0 and the other three wrap, which leaves the cursor at row 1, column
    // 3.
    win_print(w, "0123456789ABC");
    EXPECT_EQ(headless_attr(6, 11), 0x1F);
    EXPECT_EQ(inner(0), "0123456789");
    EXPECT_EQ(inner(1), "ABC       ");
    EXPECT_EQ(win_record(w)->cur_row, 1);
    EXPECT_EQ(win_record(w)->cur_col, 3);
    // The first newline moves to row 2, the last one. The second has no row left and scrolls, so
    // "ABC" rises to row 0 and "xyz" starts on row 2.
    win_print(w, "\n\nxyz");
    EXPECT_EQ(inner(0), "ABC       ");
    EXPECT_EQ(inner(1), "          ");
    EXPECT_EQ(inner(2), "xyz       ");
    EXPECT_EQ(headless_attr(7, 11), 0x1F) << "scrolled-in lines take the window's attribute";
    // Writing the last cell of the last row scrolls at once.
    win_print(w, "3456789");
    EXPECT_EQ(inner(1), "xyz3456789");
    EXPECT_EQ(inner(2), "          ");
    EXPECT_EQ(headless_cursor().row, 8);
    EXPECT_EQ(headless_cursor().col, 11);
    // The frame is intact.
    EXPECT_EQ(raw_text(5, 10, 12), "\xDA" + std::string(10, '\xC4') + "\xBF");
    EXPECT_EQ(raw_text(9, 10, 12), "\xC0" + std::string(10, '\xC4') + "\xD9");
    for (int r = 6; r <= 8; ++r) {
        EXPECT_EQ(headless_char(r, 10), 0xB3);
        EXPECT_EQ(headless_char(r, 21), 0xB3);
        EXPECT_EQ(headless_attr(r, 21), 0x2E);
    }
    // The return value is the attribute in force, still 0x07 although the window's text was
    // written in 0x1F.
    EXPECT_EQ(scr_set_attr(-1), 0x07) << "text_attr is put back";
}

TEST_F(PrintTest, TabsCarriageReturnAndFormFeed) {
    struct Case {
        const char* text;
        const char* row0;
        const char* row1;
    };
    // A tab moves 8 columns on from where the cursor is, not to a fixed stop. In "a\t\tb" the
    // column goes from 1 to 9, then 17 is past the edge and becomes 0, so b overwrites a. A
    // carriage return erases nothing, while a form feed clears the window and starts at its top
    // left.
    const Case cases[] = {
        {"\tX", "        X ", "          "},
        {"ab\tc", "cb        ", "          "},   // no room for 8 more: column 0, same row
        {"a\tb", "a        b", "          "},   // 1 + 8 is the last column
        {"a\t\tb", "b         ", "          "},
        {"abc\rZ", "Zbc       ", "          "},
        {"abc\ndef", "abc       ", "def       "},
        {"old\fnew", "new       ", "          "},
    };
    for (const Case& c : cases) {
        // The cases share one window, and their expected rows count on blank cells and a cursor at
        // the top left.
        win_clear(w);
        win_print(w, c.text);
        EXPECT_EQ(inner(0), c.row0) << c.text;
        EXPECT_EQ(inner(1), c.row1) << c.text;
    }
}

TEST_F(PrintTest, BadHandlesPrintNothing) {
    const ScreenBytes before = screen_bytes();
    // Three kinds of bad handle: below the range, one past the highest handle 24, and one in range
    // that no window holds.
    EXPECT_EQ(win_print(-1, "x"), -1);
    EXPECT_EQ(win_print(25, "x"), -1);
    EXPECT_EQ(win_print(3, "x"), -1) << "a free handle";
    EXPECT_EQ(screen_bytes(), before);
}

TEST_F(PrintTest, PrintIntoAHigherHandleUnderTheTopWindow) {
    // Handles are reused lowest first, so the top window can have a lower handle.
    Window second = win_open(12, 10, 16, 30, 1);   // 1
    win_close(w);                                  // frees 0
    Window top = win_open(14, 20, 18, 40, 1);      // 0, over 1
    EXPECT_EQ(top, 0);
    // The window being printed to has handle 1 and the one over it handle 0, so stacking order
    // cannot be read from the handle numbers.
    EXPECT_EQ(win_print(second, "under"), 0);
    EXPECT_EQ(raw_text(13, 11, 5), "under");
    EXPECT_EQ(win_current(), second);
}

TEST_F(PrintTest, PrintAtAndScrollDown) {
    win_print_at(w, 1, 2, "mid");
    EXPECT_EQ(inner(1), "  mid     ");
    // The text moves down a row and a blank row comes in above it. With two zeros, as below, the
    // row holding the text ends up blank.
    win_scroll(w, 1, 1);
    EXPECT_EQ(inner(2), "  mid     ");
    EXPECT_EQ(inner(0), "          ");
    win_scroll(w, 0, 0);
    EXPECT_EQ(inner(2), "          ");
}

TEST_F(WindowsTest, TitleAndFooterPlacement) {
    win_set_colors(0x07, 0x6E);
    Window w = win_open(4, 10, 8, 29, 1);   // 20 wide
    struct Case {
        int placement, start;
    };
    // In a frame from column 10 to 29, ten characters start at 10 + (20 - 10) / 2 = 15 when
    // centred, at 10 + 2 = 12 on the left and at 29 - 2 - 10 = 17 on the right.
    for (const Case& c : {Case{0, 15}, Case{1, 12}, Case{2, 17}}) {
        // Wipes the title left by the placement before, which would otherwise show beside the new
        // one.
        win_reframe(w, 1);
        win_title(w, "0123456789", static_cast<int16_t>(c.placement));
        EXPECT_EQ(raw_text(4, static_cast<int16_t>(c.start), 10), "0123456789") << c.placement;
        EXPECT_EQ(headless_attr(4, c.start), 0x6E);
        EXPECT_EQ(headless_cursor().row, 30) << "cursor parked off the screen";
        win_footer(w, "abc", static_cast<int16_t>(c.placement));
        // The footer follows the title's rule with three characters: the starts are 18, 12 and 24.
        const int start = c.placement == 0 ? 10 + (20 - 3) / 2 : c.placement == 1 ? 12 : 29 - 2 - 3;
        EXPECT_EQ(raw_text(8, static_cast<int16_t>(start), 3), "abc");
    }
    EXPECT_EQ(headless_char(4, 26), '9') << "placement 2 ends three columns left of the corner";
    EXPECT_EQ(headless_char(4, 29), 0xBF);

    Window bare = win_open(12, 10, 14, 29, 0);
    // A window without a frame has no border row to write in, so both calls must leave every cell
    // alone.
    const ScreenBytes before = screen_bytes();
    win_title(bare, "nothing", 0);
    win_footer(bare, "nothing", 0);
    EXPECT_EQ(screen_bytes(), before);
}

TEST_F(WindowsTest, SeparatorAndReframe) {
    win_set_colors(0x07, 0x3B);
    Window w = win_open(4, 10, 9, 20, 3);
    win_title(w, "T", 0);
    // Inner row 1 is screen row 4 + 1 + 1 = 6. The line replaces the frame cells at both ends with
    // junctions, so it spans all 11 columns from 10 to 20.
    win_separator(w, 1);
    EXPECT_EQ(raw_text(6, 10, 11), "\xCC" + std::string(9, '\xCD') + "\xB9");
    EXPECT_EQ(headless_attr(6, 10), 0x3B);
    EXPECT_EQ(win_reframe(w, 1), 1);
    EXPECT_EQ(headless_char(4, 10), 0xDA);
    EXPECT_EQ(headless_char(4, 15), 0xC4) << "the title is wiped";
    EXPECT_EQ(headless_char(6, 10), 0xB3) << "the separator end is redrawn as frame";
    EXPECT_EQ(win_record(w)->style, 1);
    Window bare = win_open(12, 10, 14, 20, 0);
    EXPECT_EQ(win_reframe(bare, 1), -1);
}

TEST_F(WindowsTest, ShadowGreysTwoStripsAndCloseRestoresThem) {
    fill_pattern();
    const ScreenBytes before = screen_bytes();
    win_set_colors(0x1E, 0x1E);
    Window w = win_open_shadowed(5, 10, 9, 30, 1);
    ASSERT_GE(w, 0);
    // The shadow is the window's rectangle moved one row down and two columns right, less what the
    // window covers. That leaves columns 31 and 32 on rows 6 to 10, and only attributes change
    // there.
    for (int r = 6; r <= 10; ++r)
        for (int c : {31, 32}) {
            EXPECT_EQ(headless_attr(r, c), 0x07) << r << "," << c;
            EXPECT_EQ(headless_char(r, c), ch_of(before, r, c));
        }
    // The bottom strip starts at 10 + 2 = 12. Its corner cells in columns 31 and 32 belong to the
    // loop above.
    for (int c = 12; c <= 30; ++c) {
        EXPECT_EQ(headless_attr(10, c), 0x07) << c;
        EXPECT_EQ(headless_char(10, c), ch_of(before, 10, c));
    }
    EXPECT_EQ(headless_attr(10, 11), attr_of(before, 10, 11)) << "offset two columns right";
    EXPECT_EQ(headless_attr(5, 31), attr_of(before, 5, 31)) << "offset one row down";
    EXPECT_EQ(headless_attr(11, 20), attr_of(before, 11, 20));
    win_close_shadowed(w);
    EXPECT_EQ(screen_bytes(), before);
}

TEST_F(WindowsTest, StackedShadowedWindowsCloseBackToTheScreen) {
    fill_pattern();
    const ScreenBytes before = screen_bytes();
    Window a = win_open_shadowed(3, 5, 12, 40, 1);
    Window b = win_open_shadowed(6, 20, 14, 60, 2);
    Window c = win_open_shadowed(11, 30, 13, 50, 1);
    // Top first, since each window lies over shadows or frames of another: b covers part of a's
    // strip in columns 41 and 42, and c's bottom strip falls on b's frame in row 14.
    win_close_shadowed(c);
    win_close_shadowed(b);
    win_close_shadowed(a);
    EXPECT_EQ(screen_bytes(), before);
}

TEST_F(WindowsTest, WindowAtTheScreenEdgeWithShadowStaysInsideTheTextPage) {
    fill_pattern();
    const ScreenBytes before = screen_bytes();
    Window w = win_open_shadowed(20, 60, 24, 79, 1);   // shadow off the bottom and right
    ASSERT_GE(w, 0);
    win_close_shadowed(w);
    EXPECT_EQ(screen_bytes(), before);
}

TEST_F(WindowsTest, MonochromeClassFitsWindowColours) {
    bios_set_video_mode(7);
    // The reset follows the mode change so that the windows are opened under mode 7, the BIOS
    // monochrome text mode.
    textui_reset();
    win_set_colors(0x4E, 0x1E);
    Window w = win_open(2, 2, 6, 20, 1);
    EXPECT_EQ(win_record(w)->attr, 0x0F);
    EXPECT_EQ(win_record(w)->frame_attr, 0x0F);
    EXPECT_EQ(headless_attr(4, 5), 0x0F);
    // No new win_set_colors call comes before the next open, and that window carries the attribute
    // set here.
    scr_set_attr(0x70);
    Window r = win_open(10, 2, 12, 20, 1);
    EXPECT_EQ(win_record(r)->attr, 0x70);
}

}  // namespace
