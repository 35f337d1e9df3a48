// Stand-ins for main-menu entries and hooks whose modules are not built yet.
// Each returns at once; the owning module deletes its stand-in when it lands.
#include <cstdio>
#include <cstring>
#include "shell/app_state.h"
#include "shell/entries.h"
#include "pc/clock.h"
#include "textui/input.h"

// Replaced by places/ (region, area and place selection).
void run_place_selection() {}
// Replaced by calendar/ (date selection).
void run_date_selection() {}
// Replaced by chart/ (the chart display and its keys).
void run_chart_entry() {}
// Replaced by places/ (name search).
void run_name_search() {}
// Replaced by places/ (special places).
void run_special_places() {}
// Replaced by print/ (printer and port selection).
void run_printer_selection() {}
// Replaced by shell/ (status and information screen).
void show_information() {}

// Replaced by calendar/ (date selection): month and day from the clock.
void set_today() {
    LocalTime t = clock_local(clock_now());
    app.month = static_cast<int16_t>(t.month);
    app.day = static_cast<int16_t>(t.day);
}
// Replaced by shell/ (status and information screen).
void draw_status_lines() {}
// Replaced by shell/ (status and information screen).
void draw_printer_line() {}


// Replaced by calendar/ (date selection): the calendar step of the day field.
void move_day(int /*direction*/) {}
