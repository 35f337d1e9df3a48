#pragma once
// The program's current selections. quillby_main holds them (a local of the
// program, passed by reference) and hands each entry the part it changes.
#include <cstdint>
#include <string>

#include "pc/calendar.h"
#include "places/current.h"

struct AppState {
    PlaceState places;      // the triple, the current place, the special places (places/)
    CivilDate date;         // the date of the predictions, its year the program's (calendar/)
    int16_t printer_index;  // 0..123
    char port_name[10];
    // A printer of the print service (a queue's name or an IPP address) that
    // prints instead of the model and port; "" for none.
    std::string printer_queue = "";
};

// The selections before the profile is read: nothing chosen, the date in `year`.
inline AppState initial_app_state(int year = program_year) {
    AppState app = {};
    app.date.year = static_cast<int16_t>(year);
    return app;
}
