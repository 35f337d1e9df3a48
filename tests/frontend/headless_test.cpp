// The headless front end: screen read-back as UTF-8 and the script's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "frontend/headless/headless.h"
#include "pc/frontend.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/video.h"

namespace {

class Headless : public ::testing::Test {
protected:
    void SetUp() override { headless_install(); }
    void TearDown() override { headless_uninstall(); }
};

TEST_F(Headless, RowsReadBackAsUtf8) {
    const uint8_t frame[] = {0xC9, 0xCD, 0xB9, ' ', 'Q', ' ', 0xCC, 0xCD, 0xBB};
    bios_set_cursor(2, 10);
    for (uint8_t ch : frame) {
        int row, col;
        bios_get_cursor(&row, &col);
        bios_write_char_attr(ch, 0x6E, 1);
        bios_set_cursor(row, col + 1);
    }
    EXPECT_EQ(headless_text_at(2, 10, 9), "╔═╣ Q ╠═╗");
    EXPECT_EQ(headless_row(2).substr(0, 10), std::string(10, ' '));
    EXPECT_EQ(headless_char(2, 12), 0xB9);
    EXPECT_EQ(headless_attr(2, 12), 0x6E);
    EXPECT_EQ(headless_attr(2, 9), 0x07);
    std::string screen = headless_screen();
    EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
    EXPECT_NE(screen.find("╔═╣ Q ╠═╗"), std::string::npos);
}

TEST_F(Headless, InstallStartsFresh) {
    headless_key('a');
    headless_ctrl_break();
    pc_wait_input(0);
    pc_wait_input(0);
    bios_set_cursor(5, 5);
    bios_write_char_attr('x', 0x1E, 3);
    quit_request_raise();
    headless_install();
    EXPECT_EQ(headless_script_left(), 0);
    EXPECT_TRUE(kb_queue_empty());
    EXPECT_FALSE(break_pending());
    EXPECT_FALSE(quit_requested());
    EXPECT_EQ(headless_char(5, 5), ' ');
    HeadlessCursor c = headless_cursor();
    EXPECT_EQ(c.row, 0);
    EXPECT_EQ(c.col, 0);
    EXPECT_TRUE(mousedrv_reset(nullptr));
}

TEST_F(Headless, EventsOfEveryKindArriveInOrder) {
    headless_text("ab");
    headless_ext(16);
    headless_mouse_move(8, -8);
    headless_click(1);
    headless_quit();
    std::vector<int> keys;
    int h = 0, v = 0;
    mousedrv_set_ratio(48, 48);
    while (headless_script_left() > 0) {
        pc_wait_input(-1);
        int dh, dv;
        mousedrv_read_motion(&dh, &dv);
        h += dh;
        v += dv;
        if (keys.size() < 4 && !kb_queue_empty()) keys.push_back(kb_getch());
    }
    EXPECT_EQ(keys, (std::vector<int>{'a', 'b', 0, 16}));
    EXPECT_EQ(h, 48);
    EXPECT_EQ(v, -48);
    EXPECT_EQ(mousedrv_buttons(), 0);
    EXPECT_TRUE(quit_requested());
    EXPECT_EQ(kb_getch(), 27);
}

TEST_F(Headless, ExhaustedScriptThrowsTheDocumentedMessage) {
    try {
        kb_getch();
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "headless: input script exhausted");
    }
}

}  // namespace
