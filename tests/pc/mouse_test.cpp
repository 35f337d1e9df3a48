// The mouse driver: mickeys at the set ratio, ranges, and the event callback
// under its mask.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/headless/headless.h"
#include "pc/frontend.h"
#include "pc/mouse.h"

namespace {

struct Call {
    int flags, buttons, x, y;
    bool operator==(const Call&) const = default;
};
std::vector<Call> calls;
void record(int flags, int buttons, int x, int y) { calls.push_back({flags, buttons, x, y}); }

class Mouse : public ::testing::Test {
protected:
    void SetUp() override {
        headless_install();
        calls.clear();
        int buttons = 0;
        ASSERT_TRUE(mousedrv_reset(&buttons));
        EXPECT_GE(buttons, 2);
    }
    void TearDown() override { headless_uninstall(); }
};

TEST_F(Mouse, MickeysFollowTheRatio) {
    struct Case { int h_ratio, v_ratio; std::vector<int> moves_px; int h_mickeys, v_mickeys; };
    const Case cases[] = {
        {8, 16, {8}, 8, 16},              // driver default: 8 x 16 per 8 pixels
        {48, 48, {8}, 48, 48},            // the program's ratio: one cell is 48 mickeys
        {48, 48, {1, 1, 1, 1, 1, 1, 1, 1}, 48, 48},  // fractions add up, none lost
        {48, 48, {-8, -8}, -96, -96},     // left and up are negative
        {48, 48, {3, -3}, 0, 0},
        {5, 5, {3}, 1, 1},                // 15/8 counts 1, the rest stays for later
    };
    for (const Case& c : cases) {
        mousedrv_reset(nullptr);
        mousedrv_set_ratio(c.h_ratio, c.v_ratio);
        for (int px : c.moves_px) mousedrv_move(px, px);
        int h = 99, v = 99;
        mousedrv_read_motion(&h, &v);
        EXPECT_EQ(h, c.h_mickeys) << c.h_ratio;
        EXPECT_EQ(v, c.v_mickeys) << c.v_ratio;
        mousedrv_read_motion(&h, &v);   // reading zeroes the counters
        EXPECT_EQ(h, 0);
        EXPECT_EQ(v, 0);
    }
}

TEST_F(Mouse, CallbackGetsOnlyTheMaskedEvents) {
    mousedrv_set_handler(0x55, record);   // moved, left/right/middle released
    mousedrv_move(8, 0);
    mousedrv_button(0, true);     // left press: not in the mask
    mousedrv_button(0, false);
    mousedrv_button(1, true);
    mousedrv_button(1, false);
    mousedrv_button(2, true);
    mousedrv_button(2, false);
    mousedrv_button(2, false);    // no change, no event
    const std::vector<Call> want = {
        {kMouseMoved, 0, 328, 100},
        {kMouseLeftReleased, 0, 328, 100},
        {kMouseRightReleased, 0, 328, 100},
        {kMouseMiddleReleased, 0, 328, 100},
    };
    EXPECT_EQ(calls, want);

    calls.clear();
    mousedrv_set_handler(kMouseLeftPressed | kMouseRightPressed, record);
    mousedrv_move(0, 8);
    mousedrv_button(0, true);
    mousedrv_button(1, true);
    EXPECT_EQ(calls, (std::vector<Call>{{kMouseLeftPressed, 1, 328, 108},
                                        {kMouseRightPressed, 3, 328, 108}}));

    calls.clear();
    mousedrv_set_handler(0, record);   // mask 0 stops the calls
    mousedrv_move(8, 8);
    mousedrv_button(0, false);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Mouse, PointerStaysInItsRangesWhileMickeysCount) {
    mousedrv_set_ratio(48, 48);
    mousedrv_set_x_range(152, 400);    // inside the range: the pointer moves in
    mousedrv_set_y_range(88, 80);      // reversed: taken as 80..88
    int x, y;
    mousedrv_position(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 88);
    mousedrv_move(-800, -800);
    mousedrv_position(&x, &y);
    EXPECT_EQ(x, 152);
    EXPECT_EQ(y, 80);
    int h, v;
    mousedrv_read_motion(&h, &v);
    EXPECT_EQ(h, -4800);               // the hand moved even where the pointer could not
    EXPECT_EQ(v, -4800);
    mousedrv_move(1000, 1000);
    mousedrv_position(&x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 88);
    mousedrv_set_x_range(0, 100);      // narrowing pulls the pointer in
    mousedrv_position(&x, &y);
    EXPECT_EQ(x, 100);
}

TEST_F(Mouse, ResetRestoresDriverDefaults) {
    mousedrv_set_ratio(48, 48);
    mousedrv_set_x_range(10, 20);
    mousedrv_set_handler(0x55, record);
    mousedrv_move(8, 8);
    ASSERT_TRUE(mousedrv_reset(nullptr));
    calls.clear();
    mousedrv_move(8, 8);
    EXPECT_TRUE(calls.empty());        // handler gone
    int h, v, x, y;
    mousedrv_read_motion(&h, &v);
    EXPECT_EQ(h, 8);                   // ratio 8 x 16 again, old counts gone
    EXPECT_EQ(v, 16);
    mousedrv_position(&x, &y);
    EXPECT_EQ(x, 328);
    EXPECT_EQ(y, 108);
}

TEST_F(Mouse, NoMouseNoDriver) {
    headless_install(false);
    int buttons = 7;
    EXPECT_FALSE(mousedrv_reset(&buttons));
    EXPECT_EQ(buttons, 0);
    mousedrv_set_handler(0x55, record);
    mousedrv_move(8, 8);
    mousedrv_button(0, true);
    mousedrv_button(0, false);
    EXPECT_TRUE(calls.empty());
    int h, v;
    mousedrv_read_motion(&h, &v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
}

// Script motion reaches the driver through the waits for input.
TEST_F(Mouse, ScriptMotionArrivesThroughWaits) {
    mousedrv_set_ratio(48, 48);
    mousedrv_set_handler(0x55, record);
    headless_mouse_move(0, 8);
    headless_click(0);
    pc_wait_input(0);
    pc_wait_input(0);
    pc_wait_input(0);
    EXPECT_EQ(calls, (std::vector<Call>{{kMouseMoved, 0, 320, 108}, {kMouseLeftReleased, 0, 320, 108}}));
    int h, v;
    mousedrv_read_motion(&h, &v);
    EXPECT_EQ(v, 48);
}

}  // namespace
