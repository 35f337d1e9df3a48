// PC attributes to terminal colours. Foreground: the 16 PC colours. Background:
// the 8 colours of bits 4-6. The blink bit shows as blinking text where the
// terminal can blink, otherwise as the bright background a VGA shows with
// blinking turned off (so the blinking page arrows still stand out).
#include "frontend/term/term_colors.h"

#include <curses.h>

namespace {

// PC colour -> ANSI colour (black, blue, green, cyan, red, magenta, brown, grey, and bright).
const int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// PC colour -> xterm 256-colour index nearest the VGA palette
// (00 AA 55 FF levels to the cube's 0 175 95 255).
const int kXterm256[16] = {16, 19, 34, 37, 124, 127, 130, 145, 59, 63, 83, 87, 203, 207, 227, 231};

struct ColorState {
    bool ready;
    bool colour;
    bool can_blink;
    int colours;
    bool cached[256];
    TermStyle style[256];
};

ColorState cs;

}  // namespace

// The terminal colour that shows PC colour `pc_color` on a terminal of `terminal_colors`.
int term_pc_color(int pc_color, int terminal_colors) {
    pc_color &= 15;
    if (terminal_colors >= 256) return kXterm256[pc_color];
    if (terminal_colors >= 16) return kAnsi[pc_color];
    return kAnsi[pc_color] & 7;
}

// Takes the terminal's colour count and blink capability.
void term_colors_init() {
    cs = ColorState{};
    cs.ready = true;
    cs.colour = has_colors();
    cs.colours = cs.colour ? COLORS : 0;
    const char* blink = tigetstr("blink");
    cs.can_blink = blink != nullptr && blink != reinterpret_cast<const char*>(-1);
}

// Curses style for PC attribute `attr`, made once per attribute.
TermStyle term_style(uint8_t attr) {
    if (!cs.ready) term_colors_init();
    if (cs.cached[attr]) return cs.style[attr];
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    bool blink = (attr & 0x80) != 0;
    TermStyle st{A_NORMAL, 0};
    if (blink) {
        if (cs.can_blink || cs.colours < 16) st.attrs |= A_BLINK;
        else bg |= 8;
    }
    if (!cs.colour) {
        // No colour: reverse video for a light background, bold for intensity.
        if (bg == 7 || (bg != 0 && fg == 0)) st.attrs |= A_REVERSE;
        if (fg & 8) st.attrs |= A_BOLD;
    } else {
        if (cs.colours < 16 && (fg & 8)) st.attrs |= A_BOLD;
        int pair = alloc_pair(term_pc_color(fg, cs.colours), term_pc_color(bg, cs.colours));
        st.pair = pair < 0 ? 0 : pair;
    }
    cs.cached[attr] = true;
    cs.style[attr] = st;
    return st;
}
