#pragma once
// What the main menu calls, and the start-up and shut-down hooks it needs from
// the other modules.

void run_place_selection();     // A: region, area and place menus
void run_date_selection();      // B: month menu and calendar
void run_chart_entry();         // C: the chart and its keys; back in text mode on return
void run_name_search();         // D
void run_special_places();      // E
void run_printer_selection();   // F: printer model and output port
void show_information();        // G

void set_today();               // app.month and app.day from the real-time clock
void draw_status_lines();       // place, list and location boxes
void draw_printer_line();       // printer and port box

void read_profile();            // selections, printer, port, special places; resolves the place
// True when "userpro.fil" can be created or written, checked without emptying it.
bool profile_writable();
bool write_profile();           // replaces "userpro.fil" with the current selections; false: old file kept
