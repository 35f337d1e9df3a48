#pragma once
// The terminal's picture of the text screen: the 80x25 cells centred in the
// terminal, drawn from a shadow copy so that only changed cells are written,
// the hardware cursor with its shape, and the message shown when the terminal
// is too small.
#include "frontend/term/term_graphics.h"

// Sets up drawing on the curses screen; `utf8`: the locale can show Unicode;
// `await_da1` is handed to the graphics view (term_graphics_init).
void term_display_init(bool utf8, TermDa1Wait await_da1);
// Draws what changed since the last call and flushes it to the terminal.
void term_display_present();
// Takes the terminal's new size (after SIGWINCH) and redraws everything.
void term_display_resize();
// Redraws everything at the next present (after a stop, or when the terminal
// may have been written over).
void term_display_force_redraw();
// True while the terminal is smaller than 80x25 (input is then not passed on).
bool term_display_too_small();
// Rings the bell at the next present.
void term_display_beep();
// The text shown while the terminal is `cols` x `rows` and too small, in lines
// ended by '\n' (each wrapped further when the terminal is narrower).
const char* term_display_small_message(int cols, int rows);
