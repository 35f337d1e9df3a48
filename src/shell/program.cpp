// The program's spine: brings the screen and the mouse into the program's
// state, loads the profile, runs the main menu until the user quits, and puts
// everything back on the way out.
#include "shell/program.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/print_service.h"
#include "pc/video.h"
#include "pc/zone.h"
#include "calendar/date_selection.h"
#include "chart/chart.h"
#include "places/place_id.h"
#include "places/selection.h"
#include "places/user_places.h"
#include "print/printer_selection.h"
#include "shell/app_state.h"
#include "shell/profile.h"
#include "shell/status.h"
#include "textui/menus.h"
#include "textui/screen.h"
#include "textui/windows.h"

namespace {

constexpr int kScreenAttr = 0x1E;
constexpr int kMouseEventMask = 0x55;   // moved; left, right, middle released

enum class QuitMark { clear, chosen, profile_failed, graphics_failed };

// Entry to highlight on the next run, from the entry chosen last (A..G).
constexpr int16_t kNextStart[7] = {
    1,   // after A: B
    2,   // after B: C
    0,   // after C: A
    2,   // after D: C
    0,   // after E: A
    2,   // after F: C
    6,   // after G: G
};
constexpr int16_t kFirstStart = 2;      // C

const char kTitle[] = "\xB9 Quillby \xCC";
const char* const kEntries[8] = {
    "Pick a location for predictions",
    "Set the date for the predictions",
    "Graphically display the predictions",
    "Search DataBase for a Specific name",
    "Add or Remove a Special selection",
    "Assign a printer and output port",
    "Read information about this program",
    "\x04 Quit/Exit/End/Abort/Stop/Escape \x04",
};

// Installs the mouse event callback and the program's mickey ratio.
void mouse_start() {
    int16_t buttons = 0;
    if (mouse_reset(&buttons)) {
        mouse_event.flags = 0;
        mouse_set_handler(kMouseEventMask, mouse_event_callback);
    }
    mouse_set_ratio(48, 48);
    mouse_set_text_cursor(0, 0, 0x3EE8);
}

// Stops mouse events and puts the driver's default ratio back.
void mouse_stop() {
    int16_t buttons = 0;
    if (mouse_reset(&buttons)) {
        mouse_event.flags = 0;
        mouse_set_handler(0, mouse_event_callback);
    }
    mouse_set_ratio(48, 48);
    mouse_set_ratio(8, 16);
}

// The chart of the current place and date (with the tide for a station).
ChartRequest chart_request(const AppState& state) {
    ChartRequest request = {};
    request.site = state.places.current.site;
    request.date = state.date;
    place_title(state.places.current, request.place_title);
    request.tide_mode = starting_tide_mode(request.site);
    request.printer_index = state.printer_index;
    std::memcpy(request.port_name, state.port_name, sizeof request.port_name);
    request.printer_queue = state.printer_queue;
    return request;
}

// The chart entry: the text screen is kept aside while the chart runs (a
// Ctrl-Break in the chart comes back here too).
ChartResult chart_entry(const AppState& app) {
    scr_save_screen();
    const ChartResult result = run_chart(chart_request(app));
    if (result.exit_code == 0) clock_delay_ms(500);
    scr_restore_screen();
    return result;
}

// Entry F: the printer model and output, kept only when both were chosen.
void run_printer_entry(AppState& app) {
    PrinterChoice choice{app.printer_index, {}, app.printer_queue};
    std::memcpy(choice.port_name, app.port_name, sizeof choice.port_name);
    if (run_printer_selection(choice, app.date.month, app.date.day)) {
        app.printer_index = choice.printer_index;
        std::memcpy(app.port_name, choice.port_name, sizeof app.port_name);
        app.printer_queue = choice.queue;
    }
}

// Runs main-menu entry `choice` (A..G) on the selections and redraws what it
// changed. A graphics error in the chart comes back in *chart.
QuitMark run_entry(AppState& app, int16_t choice, ChartResult* chart) {
    switch (choice) {
        case 0: run_place_selection(app.places); draw_status_lines(app); break;
        case 1: run_date_selection(app.date); draw_status_lines(app); draw_printer_line(app); break;
        case 2:
            *chart = chart_entry(app);
            if (chart->exit_code != 0) return QuitMark::graphics_failed;
            break;
        case 3: run_name_search(app.places); draw_status_lines(app); menu_set_colors(0x70, 0x6E, 0x4E); break;
        case 4:
            if (run_special_places(app.places)) draw_status_lines(app);
            menu_set_colors(0x70, 0x6E, 0x4E);
            break;
        case 5: run_printer_entry(app); draw_printer_line(app); break;
        case 6: show_information(); break;
        default: break;
    }
    return QuitMark::clear;
}

// A page still on its way to a printer is waited for (within its time limit)
// before the program ends, with a line that says so.
void finish_print_sends() {
    if (print_sends_running() == 0) return;
    scr_set_attr(0x1F);
    const Window w = win_open(10, 16, 12, 63, 1);
    if (w >= 0) win_print_at(w, 0, 1, "Waiting for the printer to take the chart ...");
    clock_delay_ms(1);   // shows it
    print_send_wait_all();
    if (w >= 0) win_close(w);
}

}  // namespace

// The exit code: 0, or 1 when the profile file can't be written.
int quillby_main(AppState& app) {
    std::unique_ptr<uint8_t[]> screen(new uint8_t[kTextBytes]);
    const uint16_t kept_cursor = scr_save_cursor();
    scr_cursor_hide();
    scr_save_rect(0, 0, kTextRows - 1, kTextCols - 1, screen.get());

    mouse_start();
    scr_set_attr(kScreenAttr);
    scr_clear(kScreenAttr);
    scr_frame(0, 0, kTextRows - 1, kTextCols - 1, 3);
    read_profile(app);
    draw_printer_line(app);
    menu_set_colors(0x70, 0x6E, 0x4E);
    const char* items[8];
    for (int i = 0; i < 8; ++i) items[i] = kEntries[i];
    const Menu menu = menu_create(7, 18, kTitle, 8, items, 3);
    std::string profile_error;
    QuitMark mark = profile_writable(&profile_error) ? QuitMark::clear : QuitMark::profile_failed;
    set_today(app.date, pc_clock_rule(app.date.year));
    draw_status_lines(app);

    int16_t last = -1;
    ChartResult chart = {0, ""};
    while (mark == QuitMark::clear && !quit_requested()) {
        menu_confine_mouse(10, 19, 7, items);
        const int16_t start = last < 0 ? kFirstStart : kNextStart[last];
        const int16_t choice = menu_run(menu, start);
        if (choice < 0 || choice == 7 || quit_requested()) {
            mark = QuitMark::chosen;
            break;
        }
        last = choice;
        mark = run_entry(app, choice, &chart);
    }

    finish_print_sends();
    mouse_stop();
    menu_close(menu);
    scr_restore_rect(0, 0, kTextRows - 1, kTextCols - 1, screen.get());
    if (kept_cursor != 0)
        scr_restore_cursor(kept_cursor);
    else
        scr_set_cursor(0, 0);
    scr_cursor_normal();
    if (mark == QuitMark::profile_failed) {
        std::printf("Sorry, can't keep your selections: %s\n", profile_error.c_str());
        std::fflush(stdout);
        return 1;
    }
    const bool saved = write_profile(app, &profile_error);
    if (!saved) std::printf("Sorry, couldn't save your selections: %s; nothing was changed.\n", profile_error.c_str());
    // A graphics error ends the program once the screen is back.
    if (mark == QuitMark::graphics_failed) std::fputs(chart.message.c_str(), stdout);
    std::fflush(stdout);
    if (mark == QuitMark::graphics_failed) return chart.exit_code;
    return saved ? 0 : 1;
}
