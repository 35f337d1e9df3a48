// Menus: layout, moving the highlight, choosing, the three modes, the mouse,
// the cursor after a run, page arrows and confining the pointer.
#include "textui/menus.h"

#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "textui/harness.h"
#include "textui/reset.h"

namespace {

constexpr int kRow = 3, kCol = 5;   // menus of these tests are framed, at row 3, column 5

class MenusTest : public TextUiTest {
protected:
    std::vector<const char*> items;
    Menu m = -1;

    void SetUp() override {
        TextUiTest::SetUp();
        menu_set_colors(0x70, 0x6E, 0x4E);
    }
    Menu create(std::vector<const char*> texts, const char* title = "", int16_t style = 1) {
        items = std::move(texts);
        m = menu_create(kRow, kCol, title, static_cast<int16_t>(items.size()), items.data(), style);
        return m;
    }
    // The entry drawn in the bar colour, -1 when none.
    int highlighted() {
        int found = -1;
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (headless_attr(kRow + 1 + i, kCol + 2) == 0x4E) found = i;
        return found;
    }
    // Installs the mouse driver's handler as the program does, 1 mickey per pixel.
    void start_mouse() {
        int16_t buttons;
        ASSERT_NE(mouse_reset(&buttons), 0);
        mouse_set_handler(0x55, mouse_event_callback);
        mouse_set_ratio(8, 8);
    }
};

TEST_F(MenusTest, ShortEntriesGiveTheMinimumWidth) {
    ASSERT_EQ(create({"One", "Two", "Three"}, "\xB4T\xC3"), 0);
    // Inner width 20: the label " A. " and the text padded to 16.
    EXPECT_EQ(raw_text(kRow + 1, kCol + 1, 20), " A. One             ");
    EXPECT_EQ(raw_text(kRow + 3, kCol + 1, 20), " C. Three           ");
    EXPECT_EQ(headless_char(kRow, kCol + 21), 0xBF) << "frame right at col + w + 1";
    EXPECT_EQ(headless_char(kRow + 4, kCol), 0xC0) << "frame bottom at row + count + 1";
    EXPECT_EQ(raw_text(kRow, kCol + 9, 3), "\xB4T\xC3") << "title centred on the 22 columns";
    EXPECT_EQ(headless_attr(kRow + 1, kCol + 1), 0x70);
    EXPECT_EQ(headless_attr(kRow, kCol), 0x6E);
    EXPECT_EQ(headless_attr(kRow + 5, kCol + 10), 0x07) << "shadow under the menu";
    const MenuSlot* s = menu_slot(m);
    EXPECT_EQ(s->entry_count, 3);
    EXPECT_EQ(s->selection, 0);
    EXPECT_EQ(s->hotkey[2], 'C');
    EXPECT_EQ(menu_window(m), win_current());
}

TEST_F(MenusTest, LongestEntryPlusFiveSetsTheWidth) {
    const std::string longest(30, 'x');
    create({"Short", longest.c_str(), "  padded  "});
    EXPECT_EQ(raw_text(kRow + 2, kCol + 1, 35), " B. " + longest + " ");
    EXPECT_EQ(raw_text(kRow + 3, kCol + 1, 35), " C. padded" + std::string(25, ' ')) << "texts are trimmed";
    EXPECT_EQ(headless_char(kRow + 1, kCol + 36), 0xB3);
}

TEST_F(MenusTest, UnframedMenuHasNoFrameAndNoSeparators) {
    items = {"-dash", "Two"};
    m = menu_create(kRow, kCol, "title", 2, items.data(), 0);
    EXPECT_EQ(raw_text(kRow, kCol, 20), " A. -dash           ");
    EXPECT_EQ(menu_slot(m)->hotkey[0], 'A');
    EXPECT_EQ(win_record(menu_window(m))->right, kCol + 19);
    EXPECT_EQ(win_record(menu_window(m))->bottom, kRow + 1);
}

TEST_F(MenusTest, MarkedEntriesAndSeparatorsAreShownButPassedOver) {
    create({"#Head", "One", "-", "Two", "#Note", "Three"});
    EXPECT_STREQ(items[0], "Head") << "the caller's reference is stepped past the mark";
    EXPECT_EQ(raw_text(kRow + 1, kCol + 1, 8), " A. Head");
    EXPECT_EQ(raw_text(kRow + 3, kCol, 3), "\xC3\xC4\xC4") << "separator across the window";
    EXPECT_EQ(menu_slot(m)->hotkey[0], 1);
    EXPECT_EQ(menu_slot(m)->hotkey[2], 1);
    EXPECT_EQ(menu_slot(m)->hotkey[4], 1);

    struct Case {
        int16_t start;
        std::vector<int> scans;   // arrows before Enter
        int chosen;
    };
    const Case cases[] = {
        {0, {}, 1},                   // start on a heading: forward to One
        {1, {kScanUp}, 5},            // Up from the first choosable wraps past the heading
        {5, {kScanDown}, 1},          // Down from the last wraps past the heading
        {1, {kScanDown}, 3},          // over the separator
        {3, {kScanDown}, 5},          // over the '#' entry
        {5, {kScanUp}, 3},            // backward over '#'
        {3, {kScanUp}, 1},            // backward over the separator
        {3, {kScanLeft, kScanRight, 59}, 3},   // other extended keys do nothing in normal mode
    };
    for (const Case& c : cases) {
        for (int s : c.scans) headless_ext(s);
        headless_key(13);
        EXPECT_EQ(menu_run(m, c.start), c.chosen) << "start " << c.start;
        EXPECT_EQ(highlighted(), c.chosen);
        EXPECT_EQ(headless_script_left(), 0);
    }
}

TEST_F(MenusTest, SkippingPastEitherEndWraps) {
    create({"#Top", "One", "Two", "#Bottom"});
    struct Case {
        int16_t start;
        int scan;
        int chosen;
    };
    for (const Case& c : {Case{2, kScanDown, 1}, Case{1, kScanUp, 2}}) {
        headless_ext(c.scan);
        headless_key(13);
        EXPECT_EQ(menu_run(m, c.start), c.chosen) << "start " << c.start;
    }
    EXPECT_EQ(menu_run(m, 25 + 3), 1) << "automatic on the last, marked entry";
}

TEST_F(MenusTest, LettersChooseInEitherCase) {
    create({"One", "#Two", "Three", "Four"});
    struct Case {
        std::vector<int> keys;
        int chosen;
    };
    const Case cases[] = {
        {{'c'}, 2},
        {{'D'}, 3},
        {{'b', 13}, 0},        // a marked entry's letter does nothing
        {{'e', 'z', 13}, 0},   // letters beyond the last entry do nothing
        {{'1', ' ', 'C'}, 2},
    };
    for (const Case& c : cases) {
        for (int k : c.keys) headless_key(k);
        EXPECT_EQ(menu_run(m, 0), c.chosen);
        EXPECT_EQ(menu_slot(m)->selection, c.chosen);
        EXPECT_EQ(highlighted(), c.chosen);
        EXPECT_EQ(headless_script_left(), 0);
    }
}

TEST_F(MenusTest, EscapeAndRightClickCancelWithoutHighlight) {
    create({"One", "Two", "Three"});
    start_mouse();
    headless_ext(kScanDown);
    headless_key(27);
    EXPECT_EQ(menu_run(m, 0), -1);
    EXPECT_EQ(highlighted(), -1);
    EXPECT_EQ(menu_slot(m)->selection, -1);
    EXPECT_EQ(headless_cursor().row, kRow + 2) << "cursor on the entry that was highlighted";
    EXPECT_TRUE(headless_cursor().visible);

    headless_click(1);
    EXPECT_EQ(menu_run(m, 2), -1);
    EXPECT_EQ(highlighted(), -1);
    // A new run starts from its start entry again.
    headless_key(13);
    EXPECT_EQ(menu_run(m, 1), 1);
}

TEST_F(MenusTest, LeftClickChoosesTheHighlightedEntry) {
    create({"One", "Two", "Three"});
    start_mouse();
    headless_click(0);
    EXPECT_EQ(menu_run(m, 1), 1);
    headless_mouse_move(0, 40);
    headless_click(0);
    EXPECT_EQ(menu_run(m, 1), 2) << "right after the mouse moved the highlight";
}

TEST_F(MenusTest, MouseMotionThresholds) {
    create({"One", "Two", "Three", "Four"});
    start_mouse();
    struct Case {
        std::vector<std::pair<int, int>> moves;   // pixels = mickeys at ratio 8
        int chosen;
    };
    const Case cases[] = {
        {{{0, 20}, {0, 15}}, 2},   // 35 in one wait: one entry down
        {{{0, 20}, {0, 10}}, 1},   // exactly 30: not yet
        {{{0, 31}}, 2},
        {{{0, 200}}, 2},           // a big motion still moves one entry
        {{{0, 31}, {0, 31}}, 3},   // two waits, two entries
        {{{0, -31}}, 0},
        {{{0, -40}, {0, -40}}, 3},   // up past the first entry wraps
        {{{-100, 0}, {100, 0}}, 1},  // sideways means nothing in normal mode
        {{{25, 0}, {0, 25}, {0, 10}}, 2},   // horizontal sum has no say on vertical
    };
    for (const Case& c : cases) {
        for (auto [dx, dy] : c.moves) headless_mouse_move(dx, dy);
        // A key that arrives in the same pass as the motion's arrow replaces it;
        // a quiet wait between them keeps the arrow.
        headless_idle(1);
        headless_key(13);
        EXPECT_EQ(menu_run(m, 1), c.chosen) << "first move " << c.moves[0].first << "," << c.moves[0].second;
    }
}

TEST_F(MenusTest, PagingModeLeavesOnLeftAndRight) {
    create({"One", "Two", "Three", "Four"});
    headless_ext(kScanRight);
    EXPECT_EQ(menu_run(m, -1 - 2), kMenuRight);
    EXPECT_EQ(highlighted(), 2) << "the highlight stays on";
    EXPECT_EQ(headless_cursor().row, kRow + 1 + 2);
    EXPECT_FALSE(headless_cursor().visible);
    EXPECT_EQ(menu_slot(m)->selection, 2);

    headless_ext(kScanUp);
    headless_ext(kScanLeft);
    EXPECT_EQ(menu_run(m, -1 - 2), kMenuLeft);
    EXPECT_EQ(headless_cursor().row, kRow + 1 + 1);
    EXPECT_EQ(highlighted(), 1);

    headless_key('d');
    EXPECT_EQ(menu_run(m, -1), 3);
    EXPECT_TRUE(headless_cursor().visible);
    EXPECT_EQ(headless_cursor().row, kRow + 1 + 3);
    EXPECT_EQ(headless_cursor().start_line, 6);

    start_mouse();
    headless_mouse_move(40, 0);
    EXPECT_EQ(menu_run(m, -1), kMenuRight) << "mouse motion pages too";
}

TEST_F(MenusTest, AutomaticModeChoosesWithoutReadingKeys) {
    struct Case {
        std::vector<const char*> texts;
        int16_t k;
        int chosen;
    };
    const Case cases[] = {
        {{"A", "B", "C", "D", "E"}, 3, 3},
        {{"A", "B", "C", "#D", "E"}, 3, 4},
        {{"A", "B", "C", "-", "E"}, 3, 4},
        {{"A", "B", "C", "#D", "#E", "F"}, 3, 5},
        {{"A", "B", "C"}, 3, 0},            // past the last entry: round to A
        {{"#A", "B", "C", "#D"}, 3, 1},
    };
    for (const Case& c : cases) {
        textui_reset();
        create(c.texts);
        ASSERT_GE(m, 0);
        EXPECT_EQ(menu_run(m, static_cast<int16_t>(25 + c.k)), c.chosen);
        EXPECT_EQ(highlighted(), c.chosen);
        EXPECT_TRUE(headless_cursor().visible);
    }
    EXPECT_EQ(headless_script_left(), 0);
}

TEST_F(MenusTest, CloseRestoresTheScreenAndFreesTheSlot) {
    fill_pattern();
    const ScreenBytes before = screen_bytes();
    create({"One", "Two"});
    Menu second = menu_create(10, 30, "", 1, items.data(), 2);
    EXPECT_EQ(second, 1);
    menu_close(second);
    menu_close(m);
    EXPECT_EQ(screen_bytes(), before);
    EXPECT_EQ(menu_slot(0)->entry_count, 0);
    EXPECT_EQ(create({"Again"}), 0);
}

TEST_F(MenusTest, CreateFailsWhenNoWindowCanOpen) {
    for (int i = 0; i < kMaxWindows; ++i) win_open(0, 0, 2, 2, 0);
    EXPECT_EQ(create({"One"}), -1);
    EXPECT_EQ(menu_slot(0)->entry_count, 0);
    EXPECT_EQ(menu_window(0), -1);
}

TEST_F(MenusTest, PageArrowColoursByState) {
    struct Case {
        int16_t state;
        uint8_t left_attr, right_attr;
    };
    for (const Case& c : {Case{0, 0x6F, 0xEE}, Case{1, 0xEE, 0xEE}, Case{2, 0xEE, 0x6F}}) {
        menu_page_arrows(30, 12, c.state);
        EXPECT_EQ(headless_char(12, 30), 27);
        EXPECT_EQ(headless_char(12, 37), 26);
        EXPECT_EQ(headless_char(12, 31), ' ');
        EXPECT_EQ(headless_attr(12, 30), c.left_attr) << c.state;
        EXPECT_EQ(headless_attr(12, 37), c.right_attr) << c.state;
    }
}

TEST_F(MenusTest, ConfineMouseToTheEntries) {
    int16_t buttons;
    ASSERT_NE(mouse_reset(&buttons), 0);
    const char* texts[] = {"abc", "a longer text of 21 c", "x"};
    menu_confine_mouse(10, 19, 3, texts);
    mousedrv_move(-2000, -2000);
    int x, y;
    mousedrv_position(&x, &y);
    EXPECT_EQ(x, 20 * 8);
    EXPECT_EQ(y, 11 * 8);
    mousedrv_move(4000, 4000);
    mousedrv_position(&x, &y);
    EXPECT_EQ(x, (19 + 23) * 8);
    EXPECT_EQ(y, 13 * 8);
}

// read_key on its own: keyboard, extended keys, clicks and motion.
class ReadKeyTest : public MenusTest {};

TEST_F(ReadKeyTest, PlainAndExtendedKeys) {
    headless_key('x');
    EXPECT_EQ(read_key(false), 'x');
    EXPECT_EQ(key_extended, 0);
    headless_ext(kScanUp);
    EXPECT_EQ(read_key(true), kScanUp);
    EXPECT_EQ(key_extended, 1);
    headless_key(kScanUp);   // the plain 'H'
    EXPECT_EQ(read_key(true), 'H');
    EXPECT_EQ(key_extended, 0);
}

TEST_F(ReadKeyTest, ClicksCountWithoutMotionAndMotionDoesNot) {
    start_mouse();
    headless_mouse_move(0, 100);
    headless_click(0);
    EXPECT_EQ(read_key(false), kKeyEnter);
    EXPECT_EQ(key_extended, 0);
    headless_click(1);
    EXPECT_EQ(read_key(false), kKeyEscape);
    headless_mouse_button(2, true);
    headless_mouse_button(2, false);   // middle button: no key
    headless_key('q');
    EXPECT_EQ(read_key(true), 'q');
    EXPECT_EQ(mouse_event.flags, 0) << "the event word is cleared";
}

TEST_F(ReadKeyTest, MotionGivesArrowsInThisOrder) {
    start_mouse();
    struct Case {
        int dx, dy;
        int16_t key;
    };
    for (const Case& c : {Case{-31, 0, kScanLeft}, Case{31, 0, kScanRight}, Case{0, -31, kScanUp},
                          Case{0, 31, kScanDown}, Case{-40, -40, kScanLeft}, Case{40, 40, kScanRight},
                          Case{10, -50, kScanUp}}) {
        headless_mouse_move(c.dx, c.dy);
        EXPECT_EQ(read_key(true), c.key) << c.dx << "," << c.dy;
        EXPECT_EQ(key_extended, 1);
    }
}

TEST_F(ReadKeyTest, KeyboardKeyReplacesAMouseKeyOfTheSamePass) {
    mouse_event.flags = kMouseLeftReleased;
    kb_push('k', 0);
    EXPECT_EQ(read_key(true), 'k');
    EXPECT_EQ(key_extended, 0);
}

TEST_F(ReadKeyTest, WaitsWithoutSpinningUntilInput) {
    // Idle events stand for time passing; read_key must sleep through them (each
    // wait takes one event) rather than return or poll without waiting.
    for (int i = 0; i < 5; ++i) headless_idle(100);
    headless_key('z');
    EXPECT_EQ(read_key(true), 'z');
    EXPECT_EQ(headless_script_left(), 0);
}

TEST_F(ReadKeyTest, EventCallbackStoresFourWords) {
    mouse_event_callback(4, 1, 320, 96);
    EXPECT_EQ(mouse_event.flags, 4);
    EXPECT_EQ(mouse_event.buttons, 1);
    EXPECT_EQ(mouse_event.x, 320);
    EXPECT_EQ(mouse_event.y, 96);
}

TEST_F(ReadKeyTest, NoDriverMeansKeyboardAlone) {
    headless_install(false);
    textui_reset();
    int16_t buttons = 5;
    EXPECT_EQ(mouse_reset(&buttons), 0);
    EXPECT_EQ(buttons, 0);
    headless_mouse_move(0, 100);
    headless_click(0);
    headless_key('y');
    EXPECT_EQ(read_key(true), 'y');
}

}  // namespace
