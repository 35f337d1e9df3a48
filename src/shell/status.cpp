// The status boxes of the main screen (place and date, list and state,
// printer and port, location) and the information screen of entry G.
#include "shell/status.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "places/place_names.h"
#include "places/tables.h"
#include "print/printer_names.h"
#include "textui/menus.h"
#include "textui/screen.h"
#include "textui/windows.h"

namespace {

constexpr int kScreenAttr = 0x1E;   // labels and box frames: yellow on blue
constexpr int kValueAttr = 0x1F;    // corner values: bright white on blue
constexpr int kBoxTextAttr = 0x6F;  // box texts: bright white on brown
constexpr int kMaxBoxText = 76;     // widest text whose box stays inside the screen frame
constexpr int kMaxPrinterName = 25;
constexpr size_t kMaxQueueShown = 34;   // what the printer box has room for beside its words

// The information screen, line by line.
const char* const kInformation[] = {
    "                   Welcome to Quillby",
    " program finds and graphically displays astronomic data needed to predict",
    " optimum wildlife activity times. Location, month and day can be changed.",
    "       See the accompanying READ.ME file for more operating details.",
    " Areas under the lower curve indicate predicted game activity. Higher is",
    " better. The predictions account for MOONRISE, SUNRISE, TIDEFLOW, MOONSET,",
    " MOONPHASE, MOON_TRANSIT, EARTH-MOON_DISTANCE, SEASON, SUNSET and TIDE_EBB.",
    " The prediction curve is then mathematically smoothed. ESC, Enter, Arrows,",
    " Keys, and SpaceBar perform as expected. Typing a 'P', while viewing the",
    " graphics display, will format the display for the printer and send it to",
    " the selected output. A 'T' toggles the display. Each state has a version.",
    "                           Good Luck Fishin' !",
};

// Writes text at (row, col) in attr.
void put_at(int16_t row, int16_t col, const char* text, int attr) {
    scr_set_cursor(row, col);
    scr_put_text(text, attr);
}

}  // namespace

void draw_centred_box(const char* text, int16_t row) {
    char shown[kMaxBoxText + 1];
    std::strncpy(shown, text, kMaxBoxText);
    shown[kMaxBoxText] = '\0';
    const int n = static_cast<int>(std::strlen(shown));
    for (int r = row - 1; r <= row + 1; ++r) {
        scr_set_cursor(static_cast<int16_t>(r), 1);
        for (int c = 1; c <= 78; ++c) scr_put_char_advance(' ', kScreenAttr);
    }
    scr_set_attr(kScreenAttr);
    const int col = (80 - n) / 2;
    scr_frame(static_cast<int16_t>(row - 1), static_cast<int16_t>(col - 1), static_cast<int16_t>(row + 1),
              static_cast<int16_t>((n + 80) / 2), 2);
    put_at(row, static_cast<int16_t>(col), shown, kBoxTextAttr);
}

void draw_status_lines(const AppState& app) {
    const char* state = place_database.state_name;
    char text[128];

    const PlaceRecord& place = app.places.current;
    const DisplayName name = display_name(place.name);
    std::snprintf(text, sizeof text, " \x10 Predictions for %s on %s %d, %d \x11 ", name.text,
                  month_names[app.date.month >= 0 && app.date.month < 12 ? app.date.month : 0], app.date.day,
                  app.date.year);
    draw_centred_box(text, 2);

    std::snprintf(text, sizeof text, " %s, %s ", place.list_name ? place.list_name : "", state);
    draw_centred_box(text, 5);

    std::snprintf(text, sizeof text, " Located %d\xF8%02d' N, %d\xF8%02d' W; Time Zone %d ",
                  place.site.latitude_ddmm / 100, place.site.latitude_ddmm % 100, place.site.longitude_ddmm / 100,
                  place.site.longitude_ddmm % 100, place.site.time_zone_hours);
    draw_centred_box(text, 22);

    put_at(22, 2, "Version:", kScreenAttr);
    put_at(23, 2, state, kValueAttr);
    put_at(22, 70, "Release:", kScreenAttr);
    put_at(23, 72, "'H'", kValueAttr);
}

void draw_printer_line(const AppState& app) {
    char copy[128];
    char trimmed[128];
    char model[kMaxPrinterName + 1];
    std::strncpy(copy, printer_name(app.printer_index), sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    text_trim(copy, trimmed);
    std::strncpy(model, trimmed, kMaxPrinterName);
    model[kMaxPrinterName] = '\0';

    char port[sizeof app.port_name];
    std::memcpy(port, app.port_name, sizeof port);
    port[sizeof port - 1] = '\0';

    char text[192];
    if (!app.printer_queue.empty()) {
        // A long address is cut so the box keeps its end.
        const std::string& queue = app.printer_queue;
        const std::string shown = queue.size() > kMaxQueueShown ? queue.substr(0, kMaxQueueShown - 1) + "~" : queue;
        std::snprintf(text, sizeof text, " \x10 Printer output styled as a page \xAF %s \x11 ", shown.c_str());
    } else
        std::snprintf(text, sizeof text, " \x10 Printer output styled for %s \xAF %s \x11 ", model, port);
    draw_centred_box(text, 19);
}

void show_information() {
    scr_set_attr(kValueAttr);
    const Window w = win_open(1, 1, 23, 78, 1);
    if (w < 0) return;
    const int lines = static_cast<int>(sizeof kInformation / sizeof kInformation[0]);
    for (int i = 0; i < lines; ++i) {
        win_print(w, kInformation[i]);
        if (i + 1 < lines) win_print(w, "\n");
    }
    win_footer(w, "<<< Strike a key when ready to proceed >>>", 0);
    read_key(false);
    win_close(w);
}
