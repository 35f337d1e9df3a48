// The main menu loop: start-up screen, the start-entry rule, leaving, the
// profile check, quit requests, the chart entry and the mouse.
#include "shell/program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "chart/drawing.h"
#include "chart/layout.h"
#include "pc/clock.h"
#include "pc/graphics.h"
#include "places/tables.h"
#include "shell/app_state.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/print_service.h"
#include "print/engine.h"
#include "support/ipp_printer.h"
#include "support/page_reader.h"
#include "textui/harness.h"
#include "textui/windows.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/unprivileged.h"
#include "textui/reset.h"

namespace {

namespace fs = std::filesystem;

// The PC's screen, where the chart entry draws.
GrContext& gc = gr_screen();

constexpr int kMenuRow = 7, kMenuCol = 18;   // the main menu's window
constexpr int kEntryRow = kMenuRow + 1;      // row of entry A

// Runs each test in a temporary working directory of its own.
class ProgramTest : public TextUiTest {
protected:
    ScratchDir scratch;
    fs::path dir;
    AppState app = initial_app_state();

    void SetUp() override {
        TextUiTest::SetUp();
        ASSERT_TRUE(scratch.make("quillby-shell-", true));
        dir = scratch.path();
        fill_pattern();
        bios_set_cursor(4, 9);
        snap.hold_polls = chart_drawing;
    }
    void TearDown() override {
        scratch.remove();
        TextUiTest::TearDown();
    }
    // The user types once the chart shows its key prompt, not while it draws.
    static bool chart_drawing() {
        return gr_active(gc) && std::strcmp(gr_caption(gc, kGrCaptionStatus), chart_key_prompt) != 0;
    }
    // A fresh headless PC under the snapshot wrapper.
    void reinstall(bool mouse) {
        headless_install(mouse);
        snap.inner = pc_frontend();
        pc_set_frontend(&snap);
        textui_reset();
    }
    // Records the highlighted entry each time the main menu itself (window 0,
    // on top) waits for a key, with the number of script events left then.
    std::vector<std::pair<int, int>> menu_waits;
    void record_menu_waits() {
        snap.on_wait = [this](int left) {
            if (win_current() == 0 && !pc_in_delay() && !gr_active(gc))
                menu_waits.push_back({left, highlighted(screen_bytes())});
        };
    }
    // The highlight of the first main-menu wait with fewer than `left` events left.
    int highlight_after(int left) {
        for (auto [l, h] : menu_waits)
            if (l < left) return h;
        ADD_FAILURE() << "the main menu never waited again";
        return -2;
    }
    // Escapes enough to back out of any entry and then leave the main menu.
    static void escapes() {
        for (int i = 0; i < 6; ++i) headless_key(27);
    }
    // The entry drawn highlighted on a screen, -1 when none.
    static int highlighted(const ScreenBytes& s) {
        int found = -1;
        for (int i = 0; i < 8; ++i)
            if (attr_of(s, kEntryRow + i, kMenuCol + 1) == 0x4E) found = i;
        return found;
    }
};

TEST_F(ProgramTest, StartUpScreen) {
    const ScreenBytes before = screen_bytes();
    headless_key(27);
    EXPECT_EQ(quillby_main(app), 0);
    const ScreenBytes& s = screen_when_left(1);

    // The double frame round the screen in 0x1E.
    EXPECT_EQ(ch_of(s, 0, 0), 0xC9);
    EXPECT_EQ(ch_of(s, 0, 79), 0xBB);
    EXPECT_EQ(ch_of(s, 24, 0), 0xC8);
    EXPECT_EQ(ch_of(s, 24, 79), 0xBC);
    EXPECT_EQ(ch_of(s, 12, 0), 0xBA);
    EXPECT_EQ(ch_of(s, 0, 5), 0xCD);
    EXPECT_EQ(attr_of(s, 24, 79), 0x1E);
    EXPECT_EQ(ch_of(s, 17, 2), ' ');
    EXPECT_EQ(attr_of(s, 17, 2), 0x1E);

    // The menu: 35-character entries give a 40-wide inner area, columns 19..58.
    EXPECT_EQ(ch_of(s, kMenuRow, kMenuCol), 0xC9);
    EXPECT_EQ(attr_of(s, kMenuRow, kMenuCol), 0x6E);
    EXPECT_EQ(ch_of(s, kMenuRow, kMenuCol + 41), 0xBB);
    EXPECT_EQ(ch_of(s, kMenuRow + 9, kMenuCol), 0xC8);
    EXPECT_EQ(chars_of(s, kMenuRow, kMenuCol + 15, 11), "\xB9 Quillby \xCC");
    EXPECT_EQ(chars_of(s, kEntryRow, kMenuCol + 1, 40), " A. Pick a location for predictions     ");
    EXPECT_EQ(chars_of(s, kEntryRow + 2, kMenuCol + 1, 40), " C. Graphically display the predictions ");
    EXPECT_EQ(chars_of(s, kEntryRow + 7, kMenuCol + 1, 40), " H. \x04 Quit/Exit/End/Abort/Stop/Escape \x04 ");
    EXPECT_EQ(attr_of(s, kEntryRow, kMenuCol + 1), 0x70);
    EXPECT_EQ(highlighted(s), 2) << "C before the first run";
    EXPECT_EQ(attr_of(s, kMenuRow + 10, kMenuCol + 20), 0x07) << "the menu's shadow";
    EXPECT_FALSE(snap.cursor_at_left[1].visible);

    // Everything back as it was.
    EXPECT_EQ(screen_bytes(), before);
    EXPECT_EQ(headless_cursor().row, 4);
    EXPECT_EQ(headless_cursor().col, 9);
    EXPECT_TRUE(headless_cursor().visible);
    EXPECT_EQ(headless_cursor().start_line, 6);
    EXPECT_TRUE(fs::exists("userpro.fil")) << "a first run leaves a profile behind";
}

TEST_F(ProgramTest, StartEntryFollowsTheEntryChosenLast) {
    struct Case {
        char chosen;
        int next;
    };
    const Case cases[] = {{'A', 1}, {'B', 2}, {'C', 0}, {'D', 2}, {'E', 0}, {'F', 2}, {'G', 6}};
    for (const Case& c : cases) {
        reinstall(true);
        menu_waits.clear();
        record_menu_waits();
        headless_key(c.chosen);
        escapes();
        EXPECT_EQ(quillby_main(app), 0);
        EXPECT_EQ(highlight_after(7), c.next) << "after " << c.chosen;
    }
}

TEST_F(ProgramTest, HighlightCarriesOverSeveralEntries) {
    // G keeps G, so Enter chooses it again; any key ends the information screen.
    record_menu_waits();
    headless_key('g');
    headless_key(' ');
    headless_key(13);
    headless_key(' ');
    escapes();
    EXPECT_EQ(quillby_main(app), 0);
    EXPECT_EQ(highlight_after(9), 6);
    EXPECT_EQ(highlight_after(7), 6);
}

TEST_F(ProgramTest, QuitAndEscapeLeave) {
    struct Case {
        const char* name;
        void (*script)();
    };
    const Case cases[] = {
        {"H", [] { headless_key('H'); }},
        {"lower-case h", [] { headless_key('h'); }},
        {"Escape", [] { headless_key(27); }},
        {"Enter on H", [] { headless_ext(72); headless_ext(72); headless_ext(72); headless_key(13); }},
        {"right click", [] { headless_click(1); headless_idle(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall(true);
        fill_pattern();
        const ScreenBytes before = screen_bytes();
        c.script();
        headless_key('A');   // left unread
        EXPECT_EQ(quillby_main(app), 0);
        EXPECT_EQ(headless_script_left(), 1);
        EXPECT_EQ(screen_bytes(), before);
    }
}

TEST_F(ProgramTest, UnwritableProfileEndsAtOnceWithTheMessage) {
    fs::create_directory("userpro.fil");   // can't be opened as a file, even by root
    const ScreenBytes before = screen_bytes();
    headless_key('A');
    testing::internal::CaptureStdout();
    const int rc = quillby_main(app);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out, "Sorry, can't keep your selections: can't write userpro.fil: Is a directory\n");
    EXPECT_EQ(headless_script_left(), 1) << "the menu never ran";
    EXPECT_EQ(screen_bytes(), before);
    EXPECT_TRUE(headless_cursor().visible);
    EXPECT_TRUE(fs::is_directory("userpro.fil"));
}

TEST_F(ProgramTest, ReadOnlyWorkingDirectory) {
    ASSERT_TRUE(give_to_unprivileged(dir.string()));
    ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
    const ScreenBytes before = screen_bytes();
    headless_key(27);
    const std::string result = run_unprivileged([&]() -> std::string {
        testing::internal::CaptureStdout();
        const int rc = quillby_main(app);
        const std::string out = testing::internal::GetCapturedStdout();
        if (rc != 1) return "exit code " + std::to_string(rc);
        if (out != "Sorry, can't keep your selections: can't write userpro.fil: the working directory: "
                   "Permission denied\n")
            return "message: " + out;
        if (screen_bytes() != before) return "the screen was not put back";
        return fs::exists("userpro.fil") ? "a profile was made" : "";
    });
    EXPECT_EQ(result, "");
}

TEST_F(ProgramTest, StartUpDoesNotEmptyTheProfile) {
    const std::string kept = "F D K  46 LPT1        LAT    LON  TimeZone \r\n........NAME........ ##,## ###,## ##\r\n";
    {
        std::ofstream f("userpro.fil", std::ios::binary);
        f << kept;
    }
    std::string seen;
    snap.on_wait = [&](int) {
        seen = file_bytes("userpro.fil");
    };
    headless_key(27);
    EXPECT_EQ(quillby_main(app), 0);
    EXPECT_EQ(seen, kept) << "the file keeps its contents while the program runs";
}

TEST_F(ProgramTest, FailedSaveKeepsTheOldProfileAndSaysSo) {
    const std::string kept = "F D K  46 LPT1        LAT    LON  TimeZone \r\n........NAME........ ##,## ###,## ##\r\n";
    {
        std::ofstream f("userpro.fil", std::ios::binary);
        f << kept;
    }
    // Once the menu runs, the profile's name leads into a directory that is gone.
    snap.on_wait = [](int) {
        std::error_code ec;
        fs::rename("userpro.fil", "kept.fil", ec);
        fs::create_symlink("gone/userpro.fil", "userpro.fil", ec);
    };
    headless_key(27);
    testing::internal::CaptureStdout();
    const int rc = quillby_main(app);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out, "Sorry, couldn't save your selections: can't write userpro.fil: directory gone: "
                   "No such file or directory; nothing was changed.\n");
    EXPECT_EQ(file_bytes("kept.fil"), kept);
}

TEST_F(ProgramTest, QuitRequestLeavesLikeH) {
    struct Case {
        const char* name;
        void (*script)();
    };
    const Case cases[] = {
        {"in the menu", [] { headless_quit(); }},
        {"after an entry", [] { headless_key('G'); headless_quit(); }},
        {"while the menu waits after moving", [] { headless_ext(80); headless_quit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall(true);   // clears the previous case's request
        fill_pattern();
        const ScreenBytes before = screen_bytes();
        c.script();
        headless_key('A');
        headless_key('B');
        EXPECT_EQ(quillby_main(app), 0);
        EXPECT_EQ(headless_script_left(), 2) << "nothing after the request is read";
        EXPECT_EQ(screen_bytes(), before);
    }
}

TEST_F(ProgramTest, ChartEntryPutsTheTextScreenBack) {
    struct Case {
        const char* name;
        void (*leave)();
        bool break_while_drawing;
    };
    const Case cases[] = {
        {"a key", [] { headless_key(27); }, false},
        {"a mouse click", [] { headless_click(0); headless_idle(1); }, false},
        {"Ctrl-Break at the keys", [] { headless_ctrl_break(); }, false},
        {"Ctrl-Break while drawing", [] { headless_ctrl_break(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall(true);
        fill_pattern();
        if (c.break_while_drawing) snap.hold_polls = nullptr;
        std::vector<ScreenBytes> menu_screens;
        bool chart_complete = false;
        snap.on_wait = [&](int) {
            if (win_current() == 0 && !pc_in_delay() && !gr_active(gc)) menu_screens.push_back(screen_bytes());
            if (gr_active(gc) && !chart_drawing()) chart_complete = true;
        };
        headless_key('C');
        c.leave();
        escapes();
        const int64_t start_ms = clock_ms();
        EXPECT_EQ(quillby_main(app), 0);
        snap.hold_polls = chart_drawing;
        EXPECT_EQ(chart_complete, !c.break_while_drawing);
        EXPECT_FALSE(gr_active(gc));
        EXPECT_GE(clock_ms() - start_ms, 500) << "the half-second pause after the chart";
        ASSERT_GE(menu_screens.size(), 2u) << "the main menu runs on after the chart";
        const ScreenBytes& first = menu_screens.front();
        const ScreenBytes& after = menu_screens.back();
        EXPECT_EQ(highlighted(after), 0) << "A after the chart";
        for (int r = 0; r < kTextRows; ++r)
            EXPECT_EQ(chars_of(after, r, 0, 80), chars_of(first, r, 0, 80)) << "row " << r;
    }
}

TEST_F(ProgramTest, ChartShowsTheTideForPlacesOfTheCoastalAreas) {
    // Selection letters: region, area, place; the coastal list follows the regions.
    const char coastal = static_cast<char>('A' + region_count);
    const char specials = static_cast<char>('A' + coastal_area_count);
    struct Case {
        std::string selection;
        PlaceListKind kind;
        int16_t tide_mode;
    };
    const Case cases[] = {
        {"A A A", kRegularList, 0},
        {std::string{coastal} + " A A", kCoastalList, 3},
        {std::string{coastal} + " " + specials + " A", kSpecialList, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        reinstall(true);
        {
            std::ofstream f("userpro.fil", std::ios::binary);
            f << c.selection << "  46 LPT1        LAT    LON  TimeZone \r\n"
              << "........NAME........ ##,## ###,## ##\r\n"
              << "Home Pond            40,05  77,10  5\r\n";
        }
        headless_key('C');
        escapes();
        EXPECT_EQ(quillby_main(app), 0);
        EXPECT_EQ(place_list_kind(app.places.region_index, app.places.area_index), c.kind);
        // The chart stays in the graphics memory: with the tide shown (tide
        // mode 3) blue shading fills the plot under the tide curve.
        int blue = 0;
        for (int y = 100; y < 446; ++y)
            for (int x = 1; x < 639; ++x) blue += gr_get_pixel(gc, x, y) == 9;
        EXPECT_EQ(blue > 10000, c.tide_mode == 3) << blue << " blue pixels";
    }
}

TEST_F(ProgramTest, GraphicsErrorEndsTheProgramAfterTheScreenIsBack) {
    gr_select_adapter_lines(gc, 0);   // no graphics adapter
    const ScreenBytes before = screen_bytes();
    headless_key('C');
    escapes();
    testing::internal::CaptureStdout();
    const int rc = quillby_main(app);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out, " Graphics System Error: No graphics adapter detected\n");
    EXPECT_EQ(headless_script_left(), 6) << "the menu doesn't run again";
    EXPECT_EQ(screen_bytes(), before);
    EXPECT_TRUE(headless_cursor().visible);
    EXPECT_TRUE(fs::exists("userpro.fil")) << "the selections are saved as on leaving";
}

TEST_F(ProgramTest, MouseDrivesTheMainMenu) {
    // Up from C, then a left click: B is chosen, so the next run starts on C.
    // Were the motion lost, the click would choose C and the next run start on A.
    record_menu_waits();
    headless_mouse_move(0, -40);
    headless_idle(1);
    headless_click(0);
    headless_idle(1);   // a key in the same pass as the click would replace it
    escapes();
    EXPECT_EQ(quillby_main(app), 0);
    EXPECT_EQ(highlight_after(7), 2);
    // After shut-down the driver calls nothing any more.
    mouse_event.flags = 0;
    mousedrv_button(0, true);
    mousedrv_button(0, false);
    EXPECT_EQ(mouse_event.flags, 0);
}

TEST_F(ProgramTest, ConfinesThePointerToTheEntries) {
    // Rows 11 to 17 and columns 20 to 56 of the entries, 8 driver units a cell.
    std::vector<std::pair<int, int>> seen;
    snap.on_wait = [&](int left) {
        int x, y;
        mousedrv_position(&x, &y);
        if (left == 2 || left == 1) seen.push_back({x, y});
    };
    headless_mouse_move(-4000, -4000);
    headless_mouse_move(8000, 8000);
    headless_key(27);
    EXPECT_EQ(quillby_main(app), 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), std::make_pair(20 * 8, 11 * 8));
    EXPECT_EQ(seen.back(), std::make_pair(56 * 8, 17 * 8));
}

TEST_F(ProgramTest, WorksWithoutAMouse) {
    reinstall(false);
    fill_pattern();
    record_menu_waits();
    headless_click(0);
    headless_idle(1);
    headless_key('b');
    escapes();
    EXPECT_EQ(quillby_main(app), 0);
    EXPECT_EQ(highlight_after(7), 2) << "B was chosen; the click did nothing";
}

}  // namespace

// Entry F: a model from the second page and COM1; the printer line shows
// them and the profile keeps them.
TEST_F(ProgramTest, PrinterEntryShowsAndKeepsTheChoice) {
    headless_key('F');
    headless_ext(77);    // Right: models 22..43
    headless_key(13);    // A: model 22
    headless_key('e');   // COM1
    headless_key(27);
    EXPECT_EQ(quillby_main(app), 0);
    const std::string line = chars_of(screen_when_left(1), 19, 0, 80);
    EXPECT_NE(line.find("Printer output styled for Canon BJ 10-e Bubble Jet \xAF COM1"), std::string::npos) << line;
    std::ifstream f("userpro.fil");
    std::string first;
    std::getline(f, first);
    EXPECT_NE(first.find(" 22 COM1 "), std::string::npos) << first;
}

// Entry F then the chart: 'P' prints the chart on the chosen model into the
// date file, and the chart goes on to the next key.
TEST_F(ProgramTest, ChartPrintsOnTheChosenPrinterAndOutput) {
    headless_key('F');
    headless_key('c');   // C: model 2
    headless_key('j');   // the date file
    headless_key('C');
    headless_key('P');
    headless_key(27);
    escapes();
    EXPECT_EQ(quillby_main(app), 0);
    char name[24];
    std::snprintf(name, sizeof name, "F%02d%02d.DAT", app.date.month + 1, app.date.day);
    EXPECT_STREQ(app.port_name, name);
    const std::string printed = file_bytes(name);
    ASSERT_GT(printed.size(), 10000u) << name;

    // The chart's screen, still in the graphics memory, prints the same on model 2.
    const char* other = std::strcmp(name, "F0101.DAT") == 0 ? "F0102.DAT" : "F0101.DAT";
    PrnJob job;
    ASSERT_EQ(print_chart(job, 2, other, prn_graphics_screen(gc)), 1);
    EXPECT_TRUE(printed == file_bytes(other));
}

// A user with a printer model chooses a printer by its IPP address in entry
// F, charts, and prints with P: a real IPP printer (ippeveprinter on
// loopback) takes the chart as a page, and the profile keeps the address.
TEST_F(ProgramTest, APrinterAtAnIppAddressChosenInFTakesTheChartFromP) {
    IppPrinter printer;
    ASSERT_TRUE(printer.start("application/pdf"));
    const std::vector<PrintDestination> no_queues;
    print_service_test_set_destinations(&no_queues);
    {
        std::ofstream f("userpro.fil", std::ios::binary);
        f << "A A A  46 LPT1        LAT    LON  TimeZone \r\n........NAME........ ##,## ###,## ##\r\n";
    }
    bool waited = false;
    std::string printer_box;
    snap.on_wait = [&](int) {
        const std::string status = gr_active(gc) ? gr_caption(gc, kGrCaptionStatus) : "";
        if (!waited && status.size() > 11 && status.compare(status.size() - 11, 11, "sending ...") == 0) {
            print_send_wait_all();   // the page is on its way on a thread of its own
            waited = true;
        }
        if (!gr_active(gc) && win_current() == 0) printer_box = headless_row(19);
    };
    headless_key('F');
    for (int i = 0; i < 6; ++i) headless_ext(kScanRight);   // past the six pages of models
    headless_key(kKeyEnter);                                 // "An IPP printer's address"
    headless_text(printer.uri());
    headless_key(kKeyEnter);
    headless_key('C');
    headless_key('P');
    headless_idle(10);   // taken with the P
    headless_idle(10);   // the key loop's pause, after which the outcome shows
    headless_key(27);
    escapes();
    EXPECT_EQ(quillby_main(app), 0);
    print_service_test_set_destinations(nullptr);
    EXPECT_TRUE(waited);
    EXPECT_EQ(app.printer_queue, printer.uri());
    EXPECT_NE(printer_box.find("Printer output styled as a page \xC2\xBB " + printer.uri()), std::string::npos)
        << printer_box;
    EXPECT_EQ(gr_caption(gc, kGrCaptionStatus), printer.uri() + ": sent");

    ASSERT_TRUE(printer.wait_for_documents(1));
    const std::string kept = printer.documents()[0].string();
    EXPECT_EQ(pdf_page_count(kept), 1);
    // The page is the chart as it stood at P, but for its status line, which
    // says "sent" since.
    const PageImage shown = read_pdf_page(kept, 320);
    std::vector<uint8_t> chart(gr_pixels(gc), gr_pixels(gc) + 640 * 480);
    uint8_t ink[16][3];
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) ink[i][k] = i < 8 ? 255 : 0;
    const ChartLayout& layout = screen_kind_row(ScreenKind::lines480).layout;
    const int below_status = layout.status_bottom + 1;
    EXPECT_EQ(pixels_differing(shown, {0.25, 2.4 + 6.0 * below_status / 480, 8, 6.0 * (480 - below_status) / 480},
                               chart.data() + 640 * below_status, 640, 480 - below_status, ink, 0),
              0);
    EXPECT_EQ(file_bytes("userpro.fil"),
              "A A A  46 LPT1        LAT    LON  TimeZone " + printer.uri() + "\r\n........NAME........ ##,## ###,## ##\r\n");
}
