#pragma once
// The status boxes around the main menu and the information screen.
#include <cstdint>

#include "shell/app_state.h"

// The place, list and location boxes of the selections.
void draw_status_lines(const AppState& app);
// The printer and port box.
void draw_printer_line(const AppState& app);
// Entry G: the information screen, until a key.
void show_information();

// Clears rows row-1..row+1 inside the screen frame and draws text centred on
// row in a box that grows with the text.
void draw_centred_box(const char* text, int16_t row);
