#pragma once
// The status boxes around the main menu and the place name as they show it.
// draw_status_lines, draw_printer_line and show_information are the entries
// declared in shell/entries.h.
#include <cstdint>

// A place name in its display form; at most 31 characters.
struct DisplayName {
    char text[32];
};

// Returns the name as shown outside menus: a leading "." counts as a blank and
// blanks are trimmed from both ends; other names come back as they are. The
// stored name is never changed.
DisplayName display_name(const char* name);

// Clears rows row-1..row+1 inside the screen frame and draws text centred on
// row in a box that grows with the text.
void draw_centred_box(const char* text, int16_t row);
