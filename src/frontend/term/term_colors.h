#pragma once
// PC text attributes as curses colour pairs and video attributes.
#include <cstdint>

struct TermStyle {
    unsigned int attrs;   // curses attr_t bits (A_BLINK, A_BOLD, A_REVERSE)
    int pair;             // colour pair number (0 without colour)
};

// Chooses the palette for the terminal; call after start_color().
void term_colors_init();
// The curses style that shows PC attribute `attr` (foreground bits 0-3,
// background bits 4-6, blink bit 7).
TermStyle term_style(uint8_t attr);

// Pure helpers (tested without a terminal): the terminal colour number for PC
// colour 0-15 given the terminal's colour count (256: xterm's colour cube
// nearest the VGA palette; 16: the ANSI colours; 8: the ANSI colour, brightness
// left to A_BOLD).
int term_pc_color(int pc_color, int terminal_colors);
