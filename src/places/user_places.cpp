// Entry E: the table of up to 21 places of the user's own, added by miles
// from the current place or by degrees and minutes, and deleted from the
// "Locations" menu.
#include "places/user_places.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "pc/keyboard.h"
#include "places/current.h"
#include "places/offset.h"
#include "places/tables.h"
#include "textui/input.h"
#include "textui/menus.h"
#include "textui/screen.h"
#include "textui/windows.h"

namespace {

constexpr int16_t kWinTop = 11, kWinLeft = 10, kWinBottom = 13, kWinRight = 70;
// Characters that fit on the form's line from column 1 without wrapping it:
// writing into its last column would scroll the one-line window.
constexpr int kLineRoom = kWinRight - kWinLeft - 1 - 2;
constexpr int16_t kNameWidth = 20;
constexpr int16_t kDegreeCol = 54;
constexpr int kHintAttr = 0x4E, kHintTextAttr = 0x6F;

const char kDots[] = "....................";
const char kTooFar[] = "\xB5Sorry, That's too far out of state.\xC6";

// The "Locations" menu while entry E shows it.
struct Locations {
    Menu menu;
    const char* items[kMaxSpecialPlaces];
};
Locations locations = {-1, {}};
// The current place moved or changed during entry E: the status lines need redrawing.
bool current_changed = false;

void show_locations(const PlaceState& state) {
    if (locations.menu >= 0 || state.special_count <= 0) return;
    for (int i = 0; i < state.special_count; ++i) locations.items[i] = state.special_places[i].name;
    locations.menu = menu_create(1, 20, "Locations", state.special_count, locations.items, 2);
}

void hide_locations() {
    if (locations.menu >= 0) menu_close(locations.menu);
    locations.menu = -1;
}

int upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

// Returns the answer to a one-key question in upper case; an extended key
// (an arrow, a function key) answers 0, so that its scan code is never taken
// for a letter.
int ask_letter(const char* message) {
    const int key = ask_key(message);
    return key_extended ? 0 : upper(key);
}

// Shows a refusal; true when the user dismissed it with a capital Q, which
// also ends the entry.
bool refused_with_quit(const char* message) {
    const int key = ask_key(message);
    return !key_extended && key == 'Q';
}

// Returns the next key from the keyboard in upper case, 0 for an extended key.
int keyboard_letter() {
    const int key = kb_getch();
    if (key == 0) {
        kb_getch();
        return 0;
    }
    return upper(key);
}

// Writes the direction hint of the distance form after the new name.
void draw_hint(Window w, int name_length, bool north_south) {
    win_goto(w, 1, static_cast<int16_t>(name_length + 15));
    scr_put_char_repeat('.', kHintAttr, 3);
    scr_put_text(north_south ? "N/S" : "E/W", kHintTextAttr);
}

// Asks for one leg of the distance; false when the user abandons with Escape.
// miles: 0..999; sign: +1 north or west, -1 south or east.
bool read_leg(const PlaceState& state, Window w, const char* name, bool north_south, int16_t* miles, int* sign) {
    const int name_length = static_cast<int>(std::strlen(name));
    const int room = kLineRoom - name_length - static_cast<int>(std::strlen(" is ___ miles     of "));
    char line[96];
    std::snprintf(line, sizeof line, "%s is ___ miles     of %.*s", name, room > 0 ? room : 0,
                  state.current.name);
    win_clear(w);
    win_print_at(w, 1, 1, line);
    draw_hint(w, name_length, north_south);
    if (read_number(w, 1, static_cast<int16_t>(name_length + 5), 3, miles, 0) == 27) return false;
    draw_hint(w, name_length, north_south);
    const int plus = north_south ? 'N' : 'W';
    const int minus = north_south ? 'S' : 'E';
    for (;;) {
        const int key = keyboard_letter();
        if (key == 27) return false;
        if (key == plus || key == minus) {
            *sign = key == plus ? 1 : -1;
            return true;
        }
    }
}

// Fills the place by miles from the current place; false when abandoned or
// out of the state's box (after saying so).
bool enter_by_miles(const PlaceState& state, Window w, Place& place) {
    int16_t miles_ns = 0, miles_ew = 0;
    int ns_sign = 1, ew_sign = 1;
    if (!read_leg(state, w, place.name, true, &miles_ns, &ns_sign)) return false;
    if (!read_leg(state, w, place.name, false, &miles_ew, &ew_sign)) return false;
    const Site& here = state.current.site;
    const MilesOffset moved =
        offset_by_miles(here.latitude_ddmm, here.longitude_ddmm, ns_sign, miles_ns, ew_sign, miles_ew);
    if (!is_inside_state(moved.latitude_ddmm, moved.longitude_ddmm)) {
        win_footer(w, kTooFar, 0);
        keyboard_letter();
        return false;
    }
    place.latitude_ddmm = moved.latitude_ddmm;
    place.longitude_ddmm = moved.longitude_ddmm;
    place.time_zone_hours = here.time_zone_hours;
    return true;
}

// One number of the degree form; false for Escape.
bool read_degree_field(Window w, const char* prompt, int16_t width, int16_t min, int16_t max,
                       int16_t default_value, int16_t* out) {
    win_print_at(w, 1, 1, prompt);
    return read_number_in_range(w, 1, kDegreeCol, width, out, min, max, default_value) != 127;
}

// Fills the place from typed degrees and minutes; false when abandoned.
bool enter_by_degrees(Window w, Place& place) {
    const StateBounds& box = place_database.bounds;
    int16_t zone = 5, lat_deg = 0, lat_min = 0, lon_deg = 0, lon_min = 0;
    if (!read_degree_field(w, "Please input the Time Zone for this area :            ", 2, 5, 10, 5, &zone))
        return false;
    if (!read_degree_field(w, "Please input the whole number DEGREES of Latitude :   ", 2,
                           static_cast<int16_t>(box.lat_min_ddmm / 100), static_cast<int16_t>(box.lat_max_ddmm / 100),
                           static_cast<int16_t>((box.lat_min_ddmm + box.lat_max_ddmm) / 200), &lat_deg))
        return false;
    if (!read_degree_field(w, "Please input the whole number MINUTES of Latitude :   ", 2, 0, 59, 30, &lat_min))
        return false;
    if (!read_degree_field(w, "Please input the whole number DEGREES of Longitude :   ", 3,
                           static_cast<int16_t>(box.lon_min_ddmm / 100), static_cast<int16_t>(box.lon_max_ddmm / 100),
                           static_cast<int16_t>((box.lon_min_ddmm + box.lon_max_ddmm) / 200), &lon_deg))
        return false;
    win_clear(w);
    if (!read_degree_field(w, "Please input the whole number MINUTES of Longitude :   ", 2, 0, 59, 30, &lon_min))
        return false;
    place.time_zone_hours = zone;
    place.latitude_ddmm = static_cast<int16_t>(lat_deg * 100 + lat_min);
    place.longitude_ddmm = static_cast<int16_t>(lon_deg * 100 + lon_min);
    return true;
}

// Keeps the current place valid after special place `removed` was deleted.
void keep_current_place(PlaceState& state, int removed) {
    if (place_list_kind(state.region_index, state.area_index) != kSpecialList) return;
    if (removed > state.place_index) return;
    if (removed < state.place_index) {
        --state.place_index;
    } else {
        state.region_index = 0;
        state.area_index = 0;
        state.place_index = 0;
        make_selection_valid(state);
    }
    select_current_place(state);
    current_changed = true;
}

}  // namespace

const char* special_name_refusal(const char* name) {
    // A leading '#' or '-' would make the place a heading or a separator in
    // every list, so it could never be chosen.
    if (name[0] == '#' || name[0] == '-') return "\xB5" "A name can't begin with # or -" "\xC6";
    // The untouched field (its dots), blanks, or nothing at all.
    if (name[std::strspn(name, ". ")] == '\0') return "\xB5" "A name can't be only dots or blanks" "\xC6";
    return nullptr;
}

void make_special_name_choosable(char* name) {
    if (name[0] != '#' && name[0] != '-') return;
    size_t keep = std::min<size_t>(std::strlen(name), kNameWidth - 1);
    while (name[keep - 1] == ' ') --keep;   // a cut may end on a blank
    std::memmove(name + 1, name, keep);
    name[0] = ' ';
    name[keep + 1] = '\0';
}

void add_special_place(PlaceState& state) {
    while (state.special_count < kMaxSpecialPlaces) {
        Place& place = state.special_places[state.special_count];
        const Window w = win_open(kWinTop, kWinLeft, kWinBottom, kWinRight, 2);
        if (w < 0) return;
        win_print_at(w, 0, 1, "Please give this place a name: ");
        int code;
        const char* refusal = nullptr;
        bool refused = false;
        while ((code = read_text_field(w, 1, 32, kNameWidth, place.name, kDots)) != 27 &&
               (refusal = special_name_refusal(place.name)) != nullptr) {
            win_reframe(w, 2);   // no tail of an earlier, longer reason
            win_footer(w, refusal, 0);
            refused = true;
        }
        if (refused) win_reframe(w, 2);
        bool added = code != 27;
        if (added) {
            char question[96];
            std::snprintf(question, sizeof question, "Will input be in miles from %s [Y/n]?", state.current.name);
            added = ask_letter(question) == 'N' ? enter_by_degrees(w, place) : enter_by_miles(state, w, place);
        }
        win_close(w);
        if (!added) return;

        hide_locations();
        ++state.special_count;
        show_locations(state);
        if (state.special_count >= kMaxSpecialPlaces) return;
        if (ask_letter("Care to add another? Y/n:") == 'N') return;
    }
}

void delete_special_places(PlaceState& state) {
    while (locations.menu >= 0) {
        const int16_t chosen = menu_run(locations.menu, 0);
        if (chosen < 0 || chosen >= state.special_count) return;
        for (int i = chosen; i + 1 < state.special_count; ++i) state.special_places[i] = state.special_places[i + 1];
        --state.special_count;
        keep_current_place(state, chosen);
        hide_locations();
        if (state.special_count == 0) return;
        show_locations(state);
        if (ask_letter("Care to DELETE another? y/N:") != 'Y') return;
    }
}

bool run_special_places(PlaceState& state) {
    menu_set_colors(0x70, 0x3F, 0x4E);
    win_set_colors(0x70, 0x3F);
    current_changed = false;
    bool run = true;
    if (state.special_count > 0) {
        show_locations(state);
    } else if (ask_letter("Type 'A' to add a fishin hole. Anything else leaves.") == 'A') {
        add_special_place(state);
    } else {
        run = false;
    }
    while (run) {
        int key = ask_letter("Do you wish to 'A'dd, 'D'elete or 'Q'uit?");
        if (key == kKeyEnter || key == kKeyEscape) key = 'Q';
        if (key == 'Q') break;
        if (key == 'A') {
            if (state.special_count >= kMaxSpecialPlaces)
                run = !refused_with_quit("Sorry, selections are limited to 21 maximum.");
            else
                add_special_place(state);
        } else if (key == 'D') {
            if (state.special_count > 0)
                delete_special_places(state);
            else
                run = !refused_with_quit("Sorry, there are no places to be removed!");
        }
    }
    hide_locations();
    return current_changed;
}
