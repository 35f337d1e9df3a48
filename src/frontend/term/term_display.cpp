// Drawing the text memory on the terminal through curses: changed cells only,
// one flush per present.
#include "frontend/term/term_display.h"

#include <cstdio>
#include <cstring>
#include <curses.h>
#include <string>
#include <sys/ioctl.h>

#include "frontend/term/term_colors.h"
#include "frontend/term/term_graphics.h"
#include "frontend/term/term_tty.h"
#include "pc/cp437.h"
#include "pc/graphics.h"
#include "pc/video.h"

namespace {

enum CursorLook { kCursorUnknown = -1, kCursorHidden = 0, kCursorUnderline = 1, kCursorBlock = 2 };

struct Display {
    bool utf8;
    uint8_t shadow[kTextBytes];
    bool full_redraw;
    bool too_small;
    bool message_shown;
    int top, left;                  // where row 0, column 0 of the PC screen is drawn
    int cursor_look;
    int cursor_row, cursor_col;     // terminal position last given to curses
    bool beep;
    const char* ss;                 // the terminal's cursor-shape sequence, or nullptr
    bool graphics;                  // the graphics screen is shown
};

Display d;

// A terminfo string capability, or nullptr when the terminal has none.
const char* capability(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return nullptr;
    return s;
}

// The character shown for CP437 `ch` when the terminal can't show Unicode.
wchar_t ascii_fallback(uint8_t ch) {
    uint32_t cp = cp437_to_unicode(ch);
    if (cp >= 0x20 && cp < 0x7F) return static_cast<wchar_t>(cp);
    if (cp == 0x2500 || cp == 0x2550) return cp == 0x2500 ? L'-' : L'=';
    if (cp == 0x2502 || cp == 0x2551) return L'|';
    if (cp > 0x2500 && cp < 0x2580) return L'+';
    if (cp >= 0x2580 && cp < 0x25A0) return L'#';
    return L'?';
}

// Draws cell `i` of the text memory at its terminal position.
void draw_cell(const uint8_t* cells, int i) {
    int row = i / kTextCols, col = i % kTextCols;
    uint8_t ch = cells[i * 2], attr = cells[i * 2 + 1];
    wchar_t wch[2] = {0, 0};
    wch[0] = d.utf8 ? static_cast<wchar_t>(cp437_to_unicode(ch)) : ascii_fallback(ch);
    TermStyle st = term_style(attr);
    cchar_t cc;
    int pair = st.pair;
    setcchar(&cc, wch, static_cast<attr_t>(st.attrs), 0, &pair);
    mvadd_wch(d.top + row, d.left + col, &cc);
}

// How the hardware cursor looks: hidden, an underline (a quarter of the cell
// or less) or a block.
int cursor_look_now(int row, int col) {
    int start, end;
    bios_get_cursor_shape(&start, &end);
    if (!bios_cursor_visible() || (start & 0x1F) > (end & 0x1F)) return kCursorHidden;
    if (row < 0 || row >= kTextRows || col < 0 || col >= kTextCols) return kCursorHidden;
    int cell_lines = bios_video_mode() == 7 ? 14 : 8;
    int lines = (end & 0x1F) - (start & 0x1F) + 1;
    return lines * 4 <= cell_lines ? kCursorUnderline : kCursorBlock;
}

// Sets the terminal cursor's visibility and shape; true if anything changed.
bool show_cursor() {
    int row, col;
    bios_get_cursor(&row, &col);
    int look = d.too_small ? kCursorHidden : cursor_look_now(row, col);
    bool changed = false;
    if (look != d.cursor_look) {
        if (d.cursor_look == kCursorUnknown) {
            // The terminal may have been set behind curses' back (after a stop):
            // say it outright, since curs_set skips a state it thinks is current.
            const char* seq = capability(look == kCursorHidden ? "civis" : "cnorm");
            if (seq) term_tty_write(seq);
        }
        curs_set(look == kCursorHidden ? 0 : 1);
        if (look != kCursorHidden && d.ss) {
            // DECSCUSR: 3 blinking underline, 1 blinking block, as a VGA cursor blinks.
            term_tty_write(tparm(d.ss, look == kCursorUnderline ? 3 : 1));
        }
        d.cursor_look = look;
        changed = true;
    }
    if (look != kCursorHidden) {
        int r = d.top + row, c = d.left + col;
        move(r, c);
        if (r != d.cursor_row || c != d.cursor_col) changed = true;
        d.cursor_row = r;
        d.cursor_col = c;
    }
    return changed;
}

// Draws the too-small message, its lines wrapped to the terminal's width, centred.
void draw_small_message(int rows, int cols) {
    erase();
    std::string text = term_display_small_message(cols, rows);
    std::string lines[8];
    int n = 0;
    size_t pos = 0;
    while (pos < text.size() && n < 8) {
        size_t width = cols > 0 ? static_cast<size_t>(cols) : 1;
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        size_t take = end - pos;
        if (take > width) {
            size_t cut = text.rfind(' ', pos + width);
            take = (cut != std::string::npos && cut > pos) ? cut - pos : width;
        }
        lines[n++] = text.substr(pos, take);
        pos += take;
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n')) ++pos;
    }
    int first = (rows - n) / 2;
    for (int i = 0; i < n; ++i) {
        int c = (cols - static_cast<int>(lines[i].size())) / 2;
        mvaddstr(first + i < 0 ? 0 : first + i, c < 0 ? 0 : c, lines[i].c_str());
    }
}

}  // namespace

// The message for a terminal too small for the screen.
const char* term_display_small_message(int cols, int rows) {
    static char text[128];
    std::snprintf(text, sizeof text, "Quillby needs a terminal of at least %dx%d; this one is %dx%d.\nCtrl+C quits.",
                  kTextCols, kTextRows, cols, rows);
    return text;
}

// Prepares drawing: palette, cursor capability, first full redraw.
void term_display_init(bool utf8, TermDa1Wait await_da1) {
    d = Display{};
    d.utf8 = utf8;
    d.ss = capability("Ss");
    term_graphics_init(utf8, await_da1);
    d.cursor_look = kCursorUnknown;
    d.cursor_row = d.cursor_col = -1;
    term_colors_init();
    term_display_resize();
}

// Draws the changed cells and the cursor, then flushes once. While graphics
// mode is open the graphics screen is shown instead; when it closes, the text
// screen is drawn again in full.
void term_display_present() {
    bool changed = false;
    if (gr_active(gr_screen()) && !d.too_small) {
        d.graphics = true;
        d.cursor_look = kCursorUnknown;
        term_graphics_present();
        if (d.beep) {
            beep();
            d.beep = false;
        }
        return;
    }
    if (d.graphics) {
        d.graphics = false;
        term_graphics_leave();
        term_display_force_redraw();
    }
    if (d.too_small) {
        if (!d.message_shown) {
            int rows, cols;
            getmaxyx(stdscr, rows, cols);
            draw_small_message(rows, cols);
            d.message_shown = true;
            changed = true;
        }
    } else {
        const uint8_t* cells = video_memory();
        if (d.full_redraw) {
            erase();
            for (int i = 0; i < kTextRows * kTextCols; ++i) draw_cell(cells, i);
            d.full_redraw = false;
            changed = true;
        } else {
            for (int i = 0; i < kTextRows * kTextCols; ++i) {
                if (cells[i * 2] != d.shadow[i * 2] || cells[i * 2 + 1] != d.shadow[i * 2 + 1]) {
                    draw_cell(cells, i);
                    changed = true;
                }
            }
        }
        std::memcpy(d.shadow, cells, kTextBytes);
    }
    changed |= show_cursor();
    if (changed) refresh();
    if (d.beep) {
        beep();
        d.beep = false;
    }
}

// Takes the terminal's size now and plans a full redraw.
void term_display_resize() {
    winsize ws{};
    if (ioctl(term_tty_out_fd(), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    d.too_small = rows < kTextRows || cols < kTextCols;
    d.message_shown = false;
    d.top = d.too_small ? 0 : (rows - kTextRows) / 2;
    d.left = d.too_small ? 0 : (cols - kTextCols) / 2;
    term_display_force_redraw();
}

// Plans a full redraw and forgets what the terminal shows.
void term_display_force_redraw() {
    term_graphics_force_redraw();
    d.full_redraw = true;
    d.message_shown = false;
    d.cursor_look = kCursorUnknown;
    d.cursor_row = d.cursor_col = -1;
    clearok(curscr, TRUE);
}

// True while the terminal is smaller than the screen.
bool term_display_too_small() { return d.too_small; }

// Rings the bell at the next present.
void term_display_beep() { d.beep = true; }
