#include "chart/chart_keys.h"

#include <string>

#include "chart/drawing.h"
#include "chart/startup.h"
#include "pc/graphics.h"
#include "pc/graphics_text.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "print/engine.h"
#include "print/page_print.h"
#include "print/printer_selection.h"
#include "textui/keys.h"

namespace {

constexpr int16_t kLastColumn = 638;   // keys keep the cursor in 1..638; no time shown at 638
constexpr int kScanCtrlLeft = 115, kScanCtrlRight = 116;
constexpr int kCursorColor = 15;
// The status line's blinks when the printer isn't ready.
constexpr int kBlinks = 5;
constexpr int kBlankMs = 200, kMessageMs = 500, kCorrectMs = 2000;

// The cursor's line at its column, in XOR.
void xor_cursor_line(ChartSession& s) {
    const ChartLayout& row = chart_layout(s);
    gr_line(s.gc, s.cursor.column, row.plot_bottom, s.cursor.column, row.rule_y);
}

// The action of an extended key: a move within 1..638, or leaving.
bool extended_key(ChartSession& s, int scan) {
    const int16_t c = s.cursor.column;
    switch (scan) {
        case kScanLeft: if (c > 1) move_cursor(s, -1); return true;
        case kScanRight: if (c < kLastColumn) move_cursor(s, +1); return true;
        case kScanCtrlLeft: if (c > 11) move_cursor(s, -10); return true;
        case kScanCtrlRight: if (c < kLastColumn - 10) move_cursor(s, +10); return true;
        default: return false;
    }
}

// Waits for a key, as a poll point; an extended key counts by its scan code.
int wait_key(ChartSession& s) {
    for (;;) {
        chart_poll(s);
        if (kb_hit()) break;
    }
    const int key = kb_getch();
    return key == 0 ? kb_getch() : key;
}

// The cursor is XOR white again after the status line, which leaves copy
// mode and its own colour.
void restore_cursor_pen(ChartSession& s) {
    gr_set_write_mode(s.gc, kGrXorPut);
    gr_set_color(s.gc, kCursorColor);
}

// A status text cut to the line's width: a long printer name loses its start.
std::string fitting_status(ChartSession& s, std::string text) {
    const int room = s.screen_max_x - 8;
    while (gr_text_width(s.gc, text.c_str()) > room && text.size() > 8) {
        const size_t cut = text.rfind("...", 0) == 0 ? 3 : 0;
        text.erase(cut, 1);
        if (cut == 0) text.insert(0, "...");
    }
    return text;
}

// Sends the screen as it stands to the print service's printer as a page.
void send_page(ChartSession& s) {
    const ChartRequest& request = s.request;
    const PagePrint page = page_print_of(prn_graphics_screen(s.gc), print_date_line(request.place_title, request.date),
                                         PageColours::printed);
    s.print_send = print_send_start(request.printer_queue, page.title,
                                    [page](const PrinterAbilities& printer, PrintDocument& document, std::string& why) {
                                        return page_print_document(page, printer, document, why);
                                    });
    show_status(s, fitting_status(s, request.printer_queue + ": sending ...").c_str());
}

}  // namespace

void show_print_outcome(ChartSession& s) {
    if (!s.print_send) return;
    const PrintSendState state = print_send_state(s.print_send);
    if (!state.done) return;
    s.print_send = nullptr;
    show_status(s, fitting_status(s, state.message).c_str());
    restore_cursor_pen(s);
}

bool print_key(ChartSession& s) {
    const ChartRequest& request = s.request;
    if (!request.printer_queue.empty()) {
        send_page(s);
        return true;
    }
    for (;;) {
        const char* message = printer_status_message(request.port_name);
        if (!message) {
            PrnJob job;
            print_chart(job, request.printer_index, request.port_name, prn_graphics_screen(s.gc));
            return true;
        }
        for (int i = 0; i < kBlinks; ++i) {
            show_status(s, " ");
            chart_wait_ms(s, kBlankMs);
            show_status(s, message);
            chart_wait_ms(s, kMessageMs);
        }
        show_status(s, "Please correct and try again.");
        chart_wait_ms(s, kCorrectMs);
        show_status(s, chart_key_prompt);
        const int key = wait_key(s);
        if (key != 'P' && key != 'p') return false;
    }
}

void move_cursor(ChartSession& s, int delta) {
    if (s.cursor.drawn) xor_cursor_line(s);
    s.cursor.column = static_cast<int16_t>(s.cursor.column + delta);
    xor_cursor_line(s);
    s.cursor.drawn = true;
    clear_corner(s);
    const int c = s.cursor.column;
    if (c > 0 && c < kLastColumn) show_corner(s, s.prediction.labels[c - 1]);
}

ChartKeyResult chart_key_loop(ChartSession& s) {
    gr_set_write_mode(s.gc, kGrXorPut);
    gr_set_color(s.gc, kCursorColor);
    s.cursor = {kLastColumn, false};
    int16_t h = 0, v = 0;
    mouse_read_motion(&h, &v);
    for (;;) {
        chart_poll(s);
        show_print_outcome(s);
        if (mouse_event.flags == kMouseMoved) {
            mouse_read_motion(&h, &v);
            move_cursor(s, h);
            mouse_event.flags = 0;
        } else if (mouse_event.flags > kMouseMoved) {
            mouse_event.flags = 0;
            return ChartKeyResult::leave;
        } else if (kb_hit()) {
            const int key = kb_getch();
            if (key == 0) {
                if (!extended_key(s, kb_getch())) return ChartKeyResult::leave;
            } else if (key == 'P' || key == 'p') {
                if (!print_key(s)) return ChartKeyResult::leave;
                restore_cursor_pen(s);
            } else if (key == 'T' || key == 't') {
                return ChartKeyResult::toggle_tide;
            } else {
                return ChartKeyResult::leave;
            }
        }
    }
}
