// The chart's keys: the time cursor under the arrows and the mouse, the print
// key with its status check, the tide key's redraw, the ways out, Ctrl-Break
// at every stage, and the fatal paths.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_keys.h"
#include "chart_fixture.h"
#include "pc/ports.h"
#include "print/engine.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

namespace {

constexpr int kLeft = 75, kRight = 77, kCtrlLeft = 115, kCtrlRight = 116;

class KeysTest : public ChartTest {
protected:
    // The columns where `after` differs from `before` between the rule and the
    // plot's base line; each must differ on the whole cursor line by XOR 15.
    static std::vector<int> cursor_columns(const Pixels& before, const Pixels& after) {
        const ChartLayout& row = screen_kind_row(ScreenKind::lines480).layout;
        std::vector<int> columns;
        for (int x = 0; x < 640; ++x) {
            bool differs = false, whole = true;
            for (int y = row.rule_y; y <= row.plot_bottom; ++y) {
                const int a = pixel_of(before, x, y), b = pixel_of(after, x, y);
                differs |= a != b;
                whole &= (a ^ b) == 15;
            }
            if (differs) {
                columns.push_back(x);
                EXPECT_TRUE(whole) << "column " << x << " is not the whole cursor line";
            }
        }
        return columns;
    }
    // Presses an extended key `times` times.
    static void press(int scan, int times) {
        for (int i = 0; i < times; ++i) headless_ext(scan);
    }
};

TEST_F(KeysTest, ArrowsMoveTheCursorWithinItsColumns) {
    struct Case {
        const char* name;
        std::function<void()> keys;
        int column;   // where the cursor ends; 638: no line, no time
    };
    const Case cases[] = {
        {"Right at the start does nothing", [] { press(kRight, 1); }, 638},
        {"Left draws the first line", [] { press(kLeft, 1); }, 637},
        {"a move back erases what the move drew", [] { press(kLeft, 3); press(kRight, 2); }, 637},
        {"Ctrl+Left at 12 goes to 2", [] { press(kCtrlLeft, 62); press(kLeft, 6); press(kCtrlLeft, 1); }, 2},
        {"Ctrl+Left at 11 stays", [] { press(kCtrlLeft, 62); press(kLeft, 7); press(kCtrlLeft, 1); }, 11},
        {"Left at 1 stays", [] { press(kCtrlLeft, 63); press(kLeft, 7); press(kLeft, 1); }, 1},
        {"Ctrl+Right at 627 goes to 637", [] { press(kLeft, 11); press(kCtrlRight, 1); }, 637},
        {"Ctrl+Right at 628 stays", [] { press(kLeft, 10); press(kCtrlRight, 1); }, 628},
        {"once drawn, the line shows at 638 too", [] { press(kLeft, 2); press(kRight, 2); }, 638},
    };
    const ChartRequest request = inland(6, 21);
    const Pixels before = picture(request);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.keys();
        headless_key(27);
        ChartSession s(gc, request, true);
        ASSERT_EQ(run_chart(s).exit_code, 0);
        EXPECT_EQ(headless_script_left(), 0);
        EXPECT_EQ(s.cursor.column, c.column);
        const std::vector<int> columns = cursor_columns(before, screen_pixels());
        if (c.column == 638 && !s.cursor.drawn) {
            EXPECT_TRUE(columns.empty());
        } else if (c.column == 638) {
            EXPECT_EQ(columns, std::vector<int>{638});
        } else {
            EXPECT_EQ(columns, std::vector<int>{c.column});
            EXPECT_STREQ(gr_caption(gc, kGrCaptionCorner), s.prediction.labels[c.column - 1]);
        }
    }
}

TEST_F(KeysTest, CursorShowsTheColumnsClockTime) {
    headless_ext(kLeft);
    headless_key(27);
    // Summer: column 1 reads 17:00, so column 637, 636 x 6 minutes later, 8:36.
    const ChartRequest request = inland(6, 21);
    ChartSession s(gc, request, true);
    ASSERT_EQ(run_chart(s).exit_code, 0);
    EXPECT_STREQ(gr_caption(gc, kGrCaptionCorner), "8:36");
    EXPECT_STREQ(s.prediction.labels[0], "17:00");
}

TEST_F(KeysTest, MouseMotionMovesTheCursorByItsRawCount) {
    const ChartRequest request = inland(6, 21);
    const Pixels before = picture(request);
    // 48 mickeys per 8 pixels: each pixel of motion is 6 columns.
    headless_mouse_move(-8, 0);     // 590
    headless_mouse_move(-100, 0);   // -10: off the screen, no time shown
    headless_mouse_move(16, 3);     // 86
    headless_click(0);
    ChartSession s(gc, request, true);
    ASSERT_EQ(run_chart(s).exit_code, 0);
    EXPECT_EQ(headless_script_left(), 0) << "the button release leaves";
    EXPECT_EQ(s.cursor.column, 86);
    EXPECT_EQ(cursor_columns(before, screen_pixels()), std::vector<int>{86});
    EXPECT_STREQ(gr_caption(gc, kGrCaptionCorner), s.prediction.labels[85]);
}

TEST_F(KeysTest, EveryOtherInputLeavesTheChart) {
    struct Case {
        const char* name;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"Up", [] { headless_ext(72); }},
        {"Down", [] { headless_ext(80); }},
        {"Home", [] { headless_ext(71); }},
        {"F1", [] { headless_ext(59); }},
        {"Escape", [] { headless_key(27); }},
        {"Enter", [] { headless_key(13); }},
        {"a letter", [] { headless_key('x'); }},
        {"a left click", [] { headless_click(0); }},
        {"a right click", [] { headless_click(1); }},
        {"a quit request", [] { headless_quit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fe.at_prompt.clear();
        c.input();
        // Were the chart not left, its key loop would wait on an empty script and throw.
        const ChartResult r = run_chart(inland(1, 15));
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(headless_script_left(), 0);
        EXPECT_EQ(fe.at_prompt.size(), 1u);
        EXPECT_FALSE(gr_active(gc));
        kb_reset();
    }
}

// Each test in a working directory of its own, the ports pointed into it.
class PrintKeyTest : public KeysTest {
protected:
    ScratchDir scratch;
    std::filesystem::path work_dir;
    std::string lpt1, com1;
    void SetUp() override {
        KeysTest::SetUp();
        ASSERT_TRUE(scratch.make("qb_chart_print_", true));
        work_dir = scratch.path();
        lpt1 = (work_dir / "missing" / "lp0").string();   // no printer there
        com1 = (work_dir / "ttyS0").string();
        std::ofstream(com1).flush();
        const char* lpt[3] = {lpt1.c_str(), nullptr, nullptr};
        const char* com[4] = {com1.c_str(), nullptr, nullptr, nullptr};
        ports_test_set_devices(lpt, com);
    }
    void TearDown() override {
        ports_test_set_devices(nullptr, nullptr);
        scratch.remove();
        KeysTest::TearDown();
    }
    static ChartRequest printing_to(const char* port, int16_t printer) {
        ChartRequest r = inland(6, 21);
        r.printer_index = printer;
        std::strcpy(r.port_name, port);
        return r;
    }
};

TEST_F(PrintKeyTest, PrintsAtOnceToTheDateFileAndSerialPortsAndTheChartStays) {
    struct Case {
        const char* port;
        std::string file;   // where the bytes go
        int16_t printer;
    };
    const Case cases[] = {
        {"F0621.DAT", "F0621.DAT", 45},
        {"COM1", com1, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        fe.at_prompt.clear();
        std::vector<int> delays;
        fe.on_wait = [&] {
            if (pc_in_delay() && !fe.at_prompt.empty()) delays.push_back(static_cast<int>(clock_ms()));
        };
        headless_key('P');
        headless_ext(kLeft);
        headless_key('p');
        headless_key(27);
        const ChartRequest request = printing_to(c.port, c.printer);
        ChartSession s(gc, request, true);
        ASSERT_EQ(run_chart(s).exit_code, 0);
        fe.on_wait = nullptr;
        EXPECT_EQ(headless_script_left(), 0);
        EXPECT_EQ(fe.at_prompt.size(), 1u) << "no redraw";
        EXPECT_TRUE(delays.empty()) << "no status message";
        EXPECT_EQ(s.cursor.column, 637) << "the keys go on after a print";
        EXPECT_STREQ(gr_caption(gc, kGrCaptionStatus), chart_key_prompt);

        // The second print holds the chart as it was left: the cursor at 637
        // and its time. (A regular file stands in for the serial device: the
        // second print writes over the first, which has the same length.)
        Pixels last = screen_pixels();
        ASSERT_FALSE(last == fe.at_prompt[0]);
        PrnJob job;
        ASSERT_EQ(print_chart(job, c.printer, "F0101.DAT", {640, 480, kGrWidthPx, last.data()}), 1);
        const std::string printed = file_bytes(c.file);
        EXPECT_GT(printed.size(), 10000u);
        EXPECT_TRUE(printed == file_bytes("F0101.DAT")) << printed.size() << " bytes";
    }
}

TEST_F(PrintKeyTest, PrinterNotReadyBlinksTheMessageAndPRetries) {
    const char* const off = "Printer is off or not connected to designated port.";
    std::vector<std::pair<std::string, int>> one_try;   // status line and length of each delay
    for (int blink = 0; blink < 5; ++blink) {
        one_try.push_back({" ", 200});
        one_try.push_back({off, 500});
    }
    one_try.push_back({"Please correct and try again.", 2000});

    std::vector<std::pair<std::string, int>> delays;
    std::vector<std::string> typed_at;   // the status line when each scripted key was taken
    int left = 0;
    std::string caption;
    auto note_taken = [&] {
        if (headless_script_left() < left) typed_at.push_back(caption);
        left = headless_script_left();
        caption = gr_caption(gc, kGrCaptionStatus);
    };
    fe.on_wait = [&] {
        note_taken();
        if (pc_in_delay() && !fe.at_prompt.empty()) delays.push_back({caption, fe.wait_ms});
    };
    struct Case {
        const char* name;
        std::vector<int> keys;   // after the first P; 0x100 + scan for an extended key
        int tries;
    };
    const Case cases[] = {
        {"P retries, another key leaves", {'P', 'p', 'x'}, 3},
        {"an arrow answers the prompt: not P, the chart is left", {0x100 + kLeft}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delays.clear();
        typed_at.clear();
        fe.at_prompt.clear();
        headless_key('p');
        for (int k : c.keys) k > 0xFF ? headless_ext(k - 0x100) : headless_key(k);
        left = headless_script_left();
        const ChartRequest request = printing_to("LPT1", 46);
        ChartSession s(gc, request, true);
        ASSERT_EQ(run_chart(s).exit_code, 0);
        note_taken();
        EXPECT_EQ(headless_script_left(), 0);
        EXPECT_FALSE(gr_active(gc));
        std::vector<std::pair<std::string, int>> expected;
        for (int t = 0; t < c.tries; ++t) expected.insert(expected.end(), one_try.begin(), one_try.end());
        EXPECT_EQ(delays, expected);
        EXPECT_EQ(typed_at, std::vector<std::string>(c.keys.size() + 1, chart_key_prompt))
            << "every key is read under the key prompt, none while the message blinks";
        EXPECT_EQ(s.cursor.column, 638) << "the arrow moved nothing";
    }
    fe.on_wait = nullptr;
    EXPECT_FALSE(std::filesystem::exists(lpt1));
    EXPECT_TRUE(std::filesystem::is_empty(com1));
}

TEST_F(KeysTest, TideKeyRedrawsWithoutRecomputingTheEvents) {
    struct Case {
        const char* name;
        ChartRequest request;
        int16_t toggled;
    };
    const Case cases[] = {
        {"station: 3 to 2 and back", station("Reedy Point", 6, 21, 3), 2},
        {"inland: 0 to 1 and back", inland(12, 5, 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fe.at_prompt.clear();
        fe.working_shown.clear();
        headless_key('T');
        headless_ext(kLeft);
        headless_key('t');
        headless_key(27);
        ChartSession s(gc, c.request, true);
        ASSERT_EQ(run_chart(s).exit_code, 0);
        EXPECT_EQ(headless_script_left(), 0);
        const std::vector<Pixels> shown = fe.at_prompt;
        const std::vector<int> working = fe.working_shown;
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_FALSE(s.skip_astronomy) << "cleared on leaving";
        // The astronomy blinks the indicator many times; a redraw blinks only
        // in the smoothing (six blinks: three times on).
        EXPECT_GT(working[0], 3);
        EXPECT_EQ(working[1], 3);
        EXPECT_EQ(working[2], 3);

        ChartRequest toggled = c.request;
        toggled.tide_mode = c.toggled;
        EXPECT_TRUE(shown[1] == picture(toggled)) << "the redraw is the chart of tide mode " << c.toggled;
        EXPECT_TRUE(shown[2] == picture(c.request)) << "the second T brings the first chart back";
        EXPECT_FALSE(shown[1] == shown[0]);
    }
}

TEST_F(KeysTest, CtrlBreakAnywhereLeavesAndTheNextChartStartsAfresh) {
    struct Case {
        const char* name;
        const char* status;   // break while the status line shows this; null: in the key loop
        bool while_working;   // ... and "Working" is in the corner
        bool tide_key_first;
    };
    const Case cases[] = {
        {"in the astronomy", "Performing Astronomy Calculations ...", true, false},
        {"in the column pass", "Calculating Oceanographics and Plotting ...", false, false},
        {"in the smoothing", "Computing and Smoothing Fishing Prediction Curve ...", true, false},
        {"in the key loop", nullptr, false, false},
        {"in the key loop after T", nullptr, false, true},
    };
    const ChartRequest request = station("Reedy Point", 6, 21);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fe.at_prompt.clear();
        fe.working_shown.clear();
        bool raised = false;
        ChartSession s(gc, request, true);
        fe.on_wait = [&] {
            if (c.status && !raised && std::strcmp(gr_caption(gc, kGrCaptionStatus), c.status) == 0 &&
                (!c.while_working || s.working)) {
                raised = true;
                break_raise();
            }
        };
        if (c.tide_key_first) headless_key('T');
        if (!c.status) headless_ctrl_break();
        EXPECT_EQ(run_chart(s).exit_code, 0);
        fe.on_wait = nullptr;
        EXPECT_EQ(fe.at_prompt.size(), c.status ? 0u : c.tide_key_first ? 2u : 1u) << "left where the break came";
        EXPECT_FALSE(gr_active(gc));
        EXPECT_FALSE(break_pending());
        EXPECT_FALSE(s.working);
        EXPECT_FALSE(s.skip_astronomy);

        // The next entry computes the events again and runs to its keys.
        fe.working_shown.clear();
        headless_key(27);
        ChartSession next(gc, request, true);
        EXPECT_EQ(run_chart(next).exit_code, 0);
        ASSERT_EQ(fe.working_shown.size(), 1u);
        EXPECT_GT(fe.working_shown[0], 3);
        EXPECT_EQ(next.tide_mode, 3) << "the tide mode comes from the place again";
    }
}

TEST_F(KeysTest, BreakRaisedBeforeTheChartIsNotForIt) {
    break_raise();
    headless_key(27);
    EXPECT_EQ(run_chart(inland(6, 21)).exit_code, 0);
    EXPECT_EQ(fe.at_prompt.size(), 1u);
}

TEST_F(KeysTest, GraphicsErrorsEndWithTheLibrarysMessage) {
    gr_select_adapter_lines(gc, 0);
    const ChartResult none = run_chart(inland(6, 21));
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_EQ(none.message, " Graphics System Error: No graphics adapter detected\n");
    EXPECT_FALSE(gr_active(gc));

    gr_select_adapter_lines(gc, 480);
    const ChartRequest request = inland(6, 21);
    ChartSession s(gc, request, true);
    start_graphics(s);
    ASSERT_TRUE(gr_active(gc));
    try {
        set_text_style(s, 9, 0, 1);
        ADD_FAILURE() << "no fatal error";
    } catch (const ChartFatal& fatal) {
        EXPECT_EQ(fatal.message, " Graphics System Error: Invalid font number\n");
    }
    EXPECT_FALSE(gr_active(gc)) << "graphics closed before the message";
}

}  // namespace
