// DOS getch/kbhit semantics, the quit request and polling through the front end.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "frontend/headless/headless.h"
#include "pc/clock.h"
#include "pc/frontend.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"

namespace {

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override { headless_install(); }
    void TearDown() override { headless_uninstall(); }
};

// Drains `n` codes with kb_getch.
std::vector<int> getch_n(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(kb_getch());
    return out;
}

TEST_F(Keyboard, ExtendedKeysArriveAsZeroThenScanCode) {
    kb_push('a', 0);
    kb_push(0, 72);      // Up
    kb_push(13, 28);     // Enter: the scan code of a plain key is not passed on
    kb_push(0, 115);     // Ctrl+Left
    EXPECT_EQ(getch_n(6), (std::vector<int>{'a', 0, 72, 13, 0, 115}));
    EXPECT_TRUE(kb_queue_empty());
}

TEST_F(Keyboard, KbhitStaysTrueUntilTheScanCodeIsRead) {
    kb_push(0, 80);
    EXPECT_TRUE(kb_hit());
    EXPECT_EQ(kb_getch(), 0);
    EXPECT_TRUE(kb_hit());
    EXPECT_FALSE(kb_queue_empty());
    EXPECT_EQ(kb_getch(), 80);
    EXPECT_TRUE(kb_queue_empty());
    EXPECT_FALSE(kb_poll());
}

TEST_F(Keyboard, FlushDropsQueuedKeysAndAnOwedScanCode) {
    kb_push(0, 75);
    kb_push('x', 0);
    EXPECT_EQ(kb_getch(), 0);
    kb_flush();
    EXPECT_TRUE(kb_queue_empty());
    headless_key('y');
    EXPECT_EQ(kb_getch(), 'y');
}

TEST_F(Keyboard, FullBufferDropsFurtherKeys) {
    for (int i = 0; i < 300; ++i) kb_push('0' + i % 10, 0);
    int n = 0;
    while (kb_poll()) {
        EXPECT_EQ(kb_getch(), '0' + n % 10);
        ++n;
    }
    EXPECT_EQ(n, 256);
}

TEST_F(Keyboard, QuitRequestAnswersEscapeForever) {
    kb_push(0, 72);
    EXPECT_EQ(kb_getch(), 0);
    quit_request_raise();
    EXPECT_EQ(kb_getch(), 72);   // the owed scan code still comes first
    kb_push('a', 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(kb_hit());
        EXPECT_EQ(kb_getch(), 27);
    }
    EXPECT_TRUE(quit_requested());
    kb_reset();
    EXPECT_FALSE(quit_requested());
}

TEST_F(Keyboard, BreakFlagIsRaisedAndCleared) {
    EXPECT_FALSE(break_pending());
    headless_ctrl_break();
    EXPECT_FALSE(kb_poll());
    EXPECT_TRUE(break_pending());
    break_clear();
    EXPECT_FALSE(break_pending());
}

// A polling loop sees the script's keys in order, one event per poll.
TEST_F(Keyboard, PollingLoopSeesScriptInOrder) {
    headless_idle(5);
    headless_key('q');
    headless_ext(59);  // F1
    headless_key(27);
    std::vector<int> got;
    while (got.size() < 4) {
        if (kb_hit()) got.push_back(kb_getch());
    }
    EXPECT_EQ(got, (std::vector<int>{'q', 0, 59, 27}));
    EXPECT_EQ(headless_script_left(), 0);
}

TEST_F(Keyboard, WaitingWithAnEmptyScriptThrows) {
    EXPECT_THROW(kb_getch(), std::runtime_error);
    // A polling loop is put to sleep after a while, and then throws too.
    EXPECT_THROW({ for (;;) kb_hit(); }, std::runtime_error);
    // A poll that never sleeps does not.
    EXPECT_NO_THROW(kb_poll());
}

// A front end that records the timeout of every wait.
struct RecordingFrontend : Frontend {
    std::vector<int> timeouts;
    int presents = 0;
    void present() override { ++presents; }
    void wait_input(int timeout_ms) override { timeouts.push_back(timeout_ms); }
};

// A run of empty polls is first answered at once (a computation polling for
// Ctrl-Break is not slowed), then every poll sleeps on the front end's input.
TEST_F(Keyboard, EmptyPollsTurnIntoSleeps) {
    RecordingFrontend rec;
    pc_set_frontend(&rec);
    for (int i = 0; i < 3000; ++i) EXPECT_FALSE(kb_hit());
    pc_set_frontend(nullptr);
    ASSERT_EQ(rec.timeouts.size(), 3000u);
    EXPECT_EQ(rec.presents, 3000);
    size_t zero = 0;
    while (zero < rec.timeouts.size() && rec.timeouts[zero] == 0) ++zero;
    EXPECT_GT(zero, 500u);
    EXPECT_LT(zero, 3000u);
    for (size_t i = zero; i < rec.timeouts.size(); ++i) EXPECT_GT(rec.timeouts[i], 0) << i;
}

TEST_F(Keyboard, KbPollNeverSleepsAndGetchWaitsWithoutLimit) {
    RecordingFrontend rec;
    pc_set_frontend(&rec);
    for (int i = 0; i < 3000; ++i) EXPECT_FALSE(kb_poll());
    quit_request_raise();  // so that kb_getch returns
    EXPECT_EQ(kb_getch(), 27);
    pc_set_frontend(nullptr);
    for (int t : rec.timeouts) EXPECT_EQ(t, 0);
}

// With no front end at all a wait for a key cannot be answered: it asks to quit.
TEST_F(Keyboard, NoFrontEndMeansQuitNotHang) {
    pc_set_frontend(nullptr);
    EXPECT_EQ(kb_getch(), 27);
    EXPECT_TRUE(quit_requested());
}

}  // namespace

namespace {

// Ctrl+C, in the terminal and the window alike: in the chart a Ctrl-Break
// (back to the main menu), anywhere else a Ctrl-Break and the quit request.
TEST_F(Keyboard, CtrlCBreaksTheChartAndQuitsElsewhere) {
    ctrl_c_raise();
    EXPECT_TRUE(break_pending());
    EXPECT_TRUE(quit_requested()) << "on a menu";
    kb_reset();

    GrContext& gc = gr_screen();
    ASSERT_TRUE(gr_select_adapter_lines(gc, 480));
    gr_install_driver(gc, kGrEgaVga);
    gr_init(gc);
    ASSERT_TRUE(gr_active(gc));
    ctrl_c_raise();
    EXPECT_TRUE(break_pending());
    EXPECT_FALSE(quit_requested()) << "in the chart";
    gr_close(gc);
    kb_reset();
}

}  // namespace
