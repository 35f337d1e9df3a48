#pragma once
// The shell's own entries and the hooks of start-up and shut-down. The other
// entries of the main menu are declared by the folders that define them
// (places/selection.h, places/user_places.h, calendar/date_selection.h).
#include <string>

void show_information();        // G
void draw_status_lines();       // place, list and location boxes
void draw_printer_line();       // printer and port box

void read_profile();            // selections, printer, port, special places; resolves the place
// True when "userpro.fil" can be replaced, checked without making or changing
// anything; else false with the reason ("can't write userpro.fil: ...").
bool profile_writable(std::string* error = nullptr);
// Replaces "userpro.fil" with the current selections; false with the reason
// when it can't, the old file then kept as it was.
bool write_profile(std::string* error = nullptr);
