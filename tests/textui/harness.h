#pragma once
// Test support for the text user interface: a fresh headless PC and screen
// layer per test, a patterned screen to restore, and snapshots of the screen
// taken while the program waits for each scripted event.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontend/headless/headless.h"
#include "pc/frontend.h"
#include "pc/video.h"
#include "textui/menus.h"
#include "textui/screen.h"
#include "textui/reset.h"

using ScreenBytes = std::vector<uint8_t>;

inline ScreenBytes screen_bytes() { return ScreenBytes(video_memory(), video_memory() + kTextBytes); }

// Fills every cell with a character and attribute that differ from their neighbours.
inline void fill_pattern() {
    uint8_t* vm = video_memory();
    for (int i = 0; i < kTextRows * kTextCols; ++i) {
        vm[2 * i] = static_cast<uint8_t>('a' + i % 26);
        vm[2 * i + 1] = static_cast<uint8_t>(i % 251 + 1);
    }
}

// Wraps the installed front end and records the screen each time the program
// waits for input, keyed by the number of script events still to come.
struct SnapshotFrontend : Frontend {
    Frontend* inner = nullptr;
    std::map<int, ScreenBytes> at_left;              // last screen seen with n events left
    std::map<int, HeadlessCursor> cursor_at_left;
    std::function<void(int)> on_wait;                // optional hook, given the events left
    // Optional: true holds the script back at a poll that doesn't wait (timeout 0),
    // as if the user had not typed yet.
    std::function<bool()> hold_polls;

    void present() override { inner->present(); }
    void wait_input(int timeout_ms) override {
        if (timeout_ms == 0 && hold_polls && hold_polls()) return;
        const int left = headless_script_left();
        at_left[left] = screen_bytes();
        cursor_at_left[left] = headless_cursor();
        if (on_wait) on_wait(left);
        inner->wait_input(timeout_ms);
    }
    void beep(int hz) override { inner->beep(hz); }
};

class TextUiTest : public ::testing::Test {
protected:
    SnapshotFrontend snap;

    void SetUp() override {
        headless_install();
        textui_reset();
        mouse_event.flags = 0;
        snap.inner = pc_frontend();
        pc_set_frontend(&snap);
    }
    void TearDown() override {
        pc_set_frontend(snap.inner);
        textui_reset();
        headless_uninstall();
    }

    // The screen while the program waited for the event that had `left` events
    // (itself included) still in the script.
    const ScreenBytes& screen_when_left(int left) {
        auto it = snap.at_left.find(left);
        EXPECT_NE(it, snap.at_left.end()) << "the program never waited with " << left << " events left";
        static const ScreenBytes empty(kTextBytes, 0);
        return it == snap.at_left.end() ? empty : it->second;
    }
    // The screen as the program waited for the event at position `index`
    // (0 = first) of a script of `total` events.
    const ScreenBytes& screen_before_event(int total, int index) { return screen_when_left(total - index); }
};

inline uint8_t ch_of(const ScreenBytes& s, int row, int col) { return s[(row * kTextCols + col) * 2]; }
inline uint8_t attr_of(const ScreenBytes& s, int row, int col) { return s[(row * kTextCols + col) * 2 + 1]; }
inline std::string chars_of(const ScreenBytes& s, int row, int col, int count) {
    std::string out;
    for (int c = col; c < col + count; ++c) out += static_cast<char>(ch_of(s, row, c));
    return out;
}
// Raw CP437 bytes of count cells on the live screen.
inline std::string raw_text(int row, int col, int count) { return chars_of(screen_bytes(), row, col, count); }

// The text of a screen row between two columns, as raw CP437 bytes.
inline std::string row_text(const ScreenBytes& s, int row, int col, int count) { return chars_of(s, row, col, count); }

// The first row from `from` whose text contains `needle`, -1 when none.
inline int find_row(const ScreenBytes& s, const std::string& needle, int from = 0) {
    for (int r = from; r < kTextRows; ++r)
        if (chars_of(s, r, 0, kTextCols).find(needle) != std::string::npos) return r;
    return -1;
}

// The main screen's background: the menu colours, the blue field and its frame.
inline void draw_main_background() {
    menu_set_colors(0x70, 0x6E, 0x4E);
    scr_set_attr(0x1E);
    scr_clear(0x1E);
    scr_frame(0, 0, 24, 79, 3);
}
