// The graphics screen in the terminal: a Sixel picture where the terminal
// draws Sixel, otherwise half-block characters in the 16 colours with the
// chart's captions on the last line.
#include "frontend/term/term_graphics.h"

#include <curses.h>
#include <sys/ioctl.h>

#include <string>
#include <vector>

#include "frontend/term/term_colors.h"
#include "frontend/term/term_da1.h"
#include "frontend/term/term_picture.h"
#include "frontend/term/term_sixel.h"
#include "frontend/term/term_tty.h"
#include "pc/clock.h"
#include "pc/cp437.h"
#include "pc/graphics.h"

namespace {

constexpr int kDa1WaitMs = 300;
// Sixel pictures are whole frames: a chart drawn between polls would send one
// per poll, faster than a terminal draws them. They are spaced this far apart.
constexpr int kSixelFrameMs = 50;
constexpr wchar_t kUpperHalf = 0x2580, kLowerHalf = 0x2584, kFullBlock = 0x2588;

struct GraphicsView {
    bool utf8;
    int sixel;                 // -1 not asked yet, 0 no, 1 yes
    bool shown;                // graphics drawn at least once since entering
    bool clear;                // clear the terminal before the next picture
    uint32_t generation;
    bool pending;              // a Sixel picture put off until its frame
    int64_t last_sixel_ms;     // when the last one was sent
    int pair[16][16];          // colour pairs (fg, bg), 0 = not made yet
    std::vector<uint8_t> scaled;
    std::string sixel_data;
    TermDa1Wait await_da1 = nullptr;
};

GraphicsView gv;

// Asks the terminal once whether it draws Sixel.
void find_out_sixel() {
    if (gv.sixel >= 0) return;
    term_tty_write(kTermDa1Query);
    gv.sixel = gv.await_da1 && gv.await_da1(kDa1WaitMs) == 1 ? 1 : 0;
}

// The colour pair showing PC colour `fg` on `bg` (bg limited to 8 colours on
// terminals without 16), plus A_BOLD where brightness needs it.
attr_t cell_style(int fg, int bg, short* pair_out) {
    int colours = COLORS;
    attr_t attrs = A_NORMAL;
    if (colours < 16) {
        if (fg & 8) attrs |= A_BOLD;
        bg &= 7;
    }
    int& pair = gv.pair[fg][bg];
    if (pair == 0) {
        int p = alloc_pair(term_pc_color(fg, colours), term_pc_color(bg, colours));
        pair = p < 0 ? -1 : p;
    }
    *pair_out = static_cast<short>(pair < 0 ? 0 : pair);
    return attrs;
}

// One half-block cell showing `top` over `bottom`.
void put_cell(int row, int col, int top, int bottom) {
    wchar_t wch[2] = {0, 0};
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (!has_colors()) {
        // Lit or not: any colour but black shows.
        bool t = top != 0, b = bottom != 0;
        wch[0] = t && b ? kFullBlock : t ? kUpperHalf : b ? kLowerHalf : L' ';
    } else if (top == bottom) {
        wch[0] = L' ';
        attrs = cell_style(top, top, &pair);
    } else if (COLORS < 16 && bottom >= 8 && top < 8) {
        // Only foregrounds are bright here: the bright half takes the foreground.
        wch[0] = kLowerHalf;
        attrs = cell_style(bottom, top, &pair);
    } else {
        wch[0] = kUpperHalf;
        attrs = cell_style(top, bottom, &pair);
    }
    if (!gv.utf8 && wch[0] != L' ') {
        // No Unicode: the cell shows the upper pixel as its background.
        wch[0] = L' ';
        if (has_colors()) attrs = cell_style(top, top, &pair);
        else attrs = top ? A_REVERSE : A_NORMAL;
    }
    cchar_t cc;
    setcchar(&cc, wch, attrs, pair, nullptr);
    mvadd_wch(row, col, &cc);
}

void draw_caption(int row, int cols) {
    std::string line = term_caption_line(gr_caption(gr_screen(), kGrCaptionCorner), gr_caption(gr_screen(), kGrCaptionStatus), cols);
    move(row, 0);
    clrtoeol();
    short pair = 0;
    attr_t attrs = has_colors() ? cell_style(15, 0, &pair) : A_NORMAL;
    for (size_t i = 0; i < line.size(); ++i) {
        uint8_t ch = static_cast<uint8_t>(line[i]);
        uint32_t cp = cp437_to_unicode(ch);
        wchar_t wch[2] = {static_cast<wchar_t>(gv.utf8 || cp < 0x80 ? cp : '?'), 0};
        cchar_t cc;
        setcchar(&cc, wch, attrs, pair, nullptr);
        mvadd_wch(row, static_cast<int>(i), &cc);
    }
}

void present_halfblocks() {
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    TermPictureFit fit = term_halfblock_fit(cols, rows);
    if (gv.clear) {
        erase();
        gv.clear = false;
    }
    int w = fit.cols, h = fit.rows * 2;
    gv.scaled.resize(static_cast<size_t>(w) * h);
    term_scale_picture(gr_pixels(gr_screen()), gr_max_x(gr_screen()) + 1, gr_max_y(gr_screen()) + 1, w, h, gv.scaled.data());
    for (int r = 0; r < fit.rows; ++r)
        for (int c = 0; c < fit.cols; ++c)
            put_cell(fit.top + r, fit.left + c, gv.scaled[static_cast<size_t>(2 * r) * w + c],
                     gv.scaled[static_cast<size_t>(2 * r + 1) * w + c]);
    draw_caption(rows - 1, cols);
    refresh();
}

void present_sixel() {
    if (gv.clear) {
        erase();
        clearok(curscr, TRUE);
        refresh();
        gv.clear = false;
    }
    // The picture fits the window's pixels when the terminal tells them,
    // keeping the last line free so that the terminal does not scroll.
    int avail_w = 640, avail_h = 480;
    winsize ws{};
    if (ioctl(term_tty_out_fd(), TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0 && ws.ws_row > 1) {
        avail_w = ws.ws_xpixel;
        avail_h = ws.ws_ypixel - ws.ws_ypixel / ws.ws_row;
    }
    int w, h;
    term_sixel_fit(avail_w, avail_h, &w, &h);
    gv.scaled.resize(static_cast<size_t>(w) * h);
    term_scale_picture(gr_pixels(gr_screen()), gr_max_x(gr_screen()) + 1, gr_max_y(gr_screen()) + 1, w, h, gv.scaled.data());
    if (!term_sixel_encode(gv.scaled.data(), w, h, &gv.sixel_data)) {
        gv.sixel = 0;   // the half-block view from now on
        gv.clear = true;
        present_halfblocks();
        return;
    }
    term_tty_write("\033[H");
    term_tty_write(gv.sixel_data.c_str());
}

// Hides the cursor outright: after a stop the terminal shows it behind
// curses' back, and curs_set skips a state it thinks is current.
void hide_cursor() {
    const char* civis = tigetstr("civis");
    if (civis != nullptr && civis != reinterpret_cast<const char*>(-1)) term_tty_write(civis);
    curs_set(0);
}

}  // namespace

void term_graphics_init(bool utf8, TermDa1Wait await_da1) {
    gv = GraphicsView{};
    gv.utf8 = utf8;
    gv.sixel = -1;
    gv.await_da1 = await_da1;
}

void term_graphics_present() {
    if (!gv.shown) {
        find_out_sixel();
        gv.clear = true;
    }
    if (gv.clear) hide_cursor();
    if (gv.shown && !gv.clear && gr_generation(gr_screen()) == gv.generation) return;
    const int64_t now = clock_ms();
    if (gv.sixel == 1 && gv.shown && !gv.clear && now - gv.last_sixel_ms < kSixelFrameMs) {
        gv.pending = true;
        return;
    }
    gv.shown = true;
    gv.generation = gr_generation(gr_screen());
    gv.pending = false;
    if (gv.sixel == 1) {
        gv.last_sixel_ms = now;
        present_sixel();
    } else {
        present_halfblocks();
    }
}

int64_t term_graphics_next_wake_ms() { return gv.pending ? gv.last_sixel_ms + kSixelFrameMs : -1; }

void term_graphics_leave() {
    gv.shown = false;
    gv.pending = false;
}

void term_graphics_force_redraw() { gv.clear = true; }

bool term_graphics_uses_sixel() { return gv.sixel == 1; }
