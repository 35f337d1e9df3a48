#pragma once
// Support for the tests of the place, search, special-place and date menus and
// the status boxes: a fresh headless PC per test in a temporary working
// directory, the main screen's background, a known current place, and a
// comparable snapshot of AppState.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/headless/headless.h"
#include "places/current.h"
#include "places/tables.h"
#include "shell/app_state.h"
#include "textui/harness.h"
#include "textui/menus.h"
#include "textui/screen.h"

// The fields of AppState that the menus may change.
struct AppSnapshot {
    int16_t region_index, area_index, place_index;
    const char* place_name;
    const char* list_name;
    int16_t latitude, longitude, time_zone;
    const HarmonicTable* tide_table;
    int16_t tide_time_offset, tide_height_ratio;
    int16_t month, day, printer_index, special_count;
    std::string port_name;

    static AppSnapshot take(const AppState& app) {
        return {app.places.region_index, app.places.area_index, app.places.place_index, app.places.current.name, app.places.current.list_name,
                app.places.current.site.latitude_ddmm, app.places.current.site.longitude_ddmm, app.places.current.site.time_zone_hours, app.places.current.site.tide_table, app.places.current.site.tide_time_offset_hmm,
                app.places.current.site.tide_height_ratio_percent, app.date.month, app.date.day, app.printer_index, app.places.special_count,
                app.port_name};
    }
    bool operator==(const AppSnapshot&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const AppSnapshot& s) {
    return os << "triple " << s.region_index << "," << s.area_index << "," << s.place_index << " place "
              << (s.place_name ? s.place_name : "(null)") << " " << s.latitude << "/" << s.longitude
              << " zone " << s.time_zone << " tide " << s.tide_time_offset << "/" << s.tide_height_ratio
              << " date " << s.month << "/" << s.day << " specials " << s.special_count;
}

class MenusTest : public TextUiTest {
protected:
    std::filesystem::path old_dir, work_dir;
    AppState app = initial_app_state();

    void SetUp() override {
        TextUiTest::SetUp();
        old_dir = std::filesystem::current_path();
        char pattern[] = "/tmp/qb_menus_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        work_dir = pattern;
        std::filesystem::current_path(work_dir);

        app.date.year = 1994;
        app.places.special_count = 0;
        std::memset(app.places.special_places, 0, sizeof app.places.special_places);
        app.printer_index = 46;
        std::strcpy(app.port_name, "LPT1");
        app.places.current.site.tide_table = nullptr;
        app.places.current.site.tide_time_offset_hmm = 0;
        app.places.current.site.tide_height_ratio_percent = 0;
        app.date.month = 5;
        app.date.day = 15;
        select(0, 0, 0);
        menu_set_colors(0x70, 0x6E, 0x4E);
        scr_set_attr(0x1E);
        scr_clear(0x1E);
        scr_frame(0, 0, 24, 79, 3);
    }
    void TearDown() override {
        std::filesystem::current_path(old_dir);
        std::error_code ignored;
        std::filesystem::remove_all(work_dir, ignored);
        TextUiTest::TearDown();
    }

    // Makes the triple current.
    void select(int region, int area, int place) {
        app.places.region_index = static_cast<int16_t>(region);
        app.places.area_index = static_cast<int16_t>(area);
        app.places.place_index = static_cast<int16_t>(place);
        select_current_place(app.places);
    }
    // Stores special place i.
    void put_special(int i, const char* name, int latitude, int longitude, int zone = 5) {
        Place& p = app.places.special_places[i];
        std::memset(p.name, 0, sizeof p.name);
        std::memcpy(p.name, name, std::min<size_t>(std::strlen(name), 20));
        p.latitude_ddmm = static_cast<int16_t>(latitude);
        p.longitude_ddmm = static_cast<int16_t>(longitude);
        p.time_zone_hours = static_cast<int16_t>(zone);
        if (app.places.special_count <= i) app.places.special_count = static_cast<int16_t>(i + 1);
    }
    // Makes special place i current, through the coastal list's special item.
    void select_special(int i) { select(place_database.region_count, place_database.coastal_area_count, i); }

    // Index of the coastal area called `name`, -1 when none.
    static int coastal_area(const char* name) {
        for (int a = 0; a < place_database.coastal_area_count; ++a)
            if (std::strcmp(place_database.coastal_areas[a].name, name) == 0) return a;
        return -1;
    }
    // Index of the station called `name` in coastal area `area`, -1 when none.
    static int station(int area, const char* name) {
        const CoastalAreaEntry& ca = place_database.coastal_areas[area];
        for (int p = 0; p < ca.place_count; ++p)
            if (std::strcmp(ca.places[p].name, name) == 0) return p;
        return -1;
    }
    // Script length now, for screen_when_left: the screen as the program waited
    // for the event at position `index` (0 = first) of a script of `total` events.
    const ScreenBytes& screen_before_event(int total, int index) { return screen_when_left(total - index); }
};

// The text of a screen row between two columns, as raw CP437 bytes.
inline std::string row_text(const ScreenBytes& s, int row, int col, int count) { return chars_of(s, row, col, count); }

// The first row from `from` whose text contains `needle`, -1 when none.
inline int find_row(const ScreenBytes& s, const std::string& needle, int from = 0) {
    for (int r = from; r < kTextRows; ++r)
        if (chars_of(s, r, 0, kTextCols).find(needle) != std::string::npos) return r;
    return -1;
}
