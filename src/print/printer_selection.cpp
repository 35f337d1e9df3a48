// The printer model pages, the port menu and the parallel port status check.
#include "print/printer_selection.h"

#include <cstdio>
#include <cstring>

#include "print/engine.h"
#include "print/printer_names.h"
#include "textui/menus.h"
#include "textui/screen.h"
#include "textui/windows.h"

namespace {

constexpr int kPageSize = 22;
// One is subtracted before dividing so that a full last page is not followed by an empty one: 132
// models would give 131 / 22 = 5, not 6.
constexpr int kLastPage = (kPrinterCount - 1) / kPageSize;   // 5

const char kPageTitle[] = "\xB4 'Enter' Keeps 'ESC' Exits \xC3";
const char kPageFooter[] = "   More   ";
// The literal is split because a hex escape takes every hex digit after it, and the C of Connect
// would be read as part of \xB4.
const char kPortTitle[] = "\xB4" "Connect to" "\xC3";
const char kPortFooter[] = "\xB4" "ESC Aborts" "\xC3";
constexpr int kPortEntries = 10;

const char kOffOrNotConnected[] = "Printer is off or not connected to designated port.";
const char kNotOnLine[] = "Printer is not on line.";
const char kOutOfPaper[] = "Printer is out of paper or warming up.";
const char kIoError[] = "I/O ERROR";

// One run of the model pages.
struct Selection {
    PrinterChoice* choice;
    int16_t month, day;
    // Shared by all open pages: once set, each nested run_page leaves its loop and closes its
    // menu, innermost first.
    bool over;
    bool chosen;
};

// Page p of the model list on top of the pages before it; returns when the
// user goes back a page (Left) or the selection is over.
void run_page(Selection& sel, int page) {
    const int first = kPageSize * page;
    // Page 5 starts at model 110 and holds the remaining 14; the other pages are full.
    const int count = page == kLastPage ? kPrinterCount - first : kPageSize;
    const char* items[kPageSize];
    for (int i = 0; i < count; ++i) items[i] = printer_name(first + i);
    const int16_t col = static_cast<int16_t>(9 * page);

    const Menu menu = menu_create(0, col, kPageTitle, static_cast<int16_t>(count), items, 1);
    if (menu < 0) {
        // Ends the whole selection, not just this page, with chosen still false.
        sel.over = true;
        return;
    }
    win_footer(menu_window(menu), kPageFooter, 0);
    menu_page_arrows(static_cast<int16_t>(col + 11), static_cast<int16_t>(page == kLastPage ? count + 1 : 23),
                     static_cast<int16_t>(page == 0 ? 0 : page == kLastPage ? 2 : 1));

    int16_t k = 0;
    while (!sel.over) {
        // Set again on every turn, because a deeper page confines the mouse to its own column.
        menu_confine_mouse(1, static_cast<int16_t>(col + 1), static_cast<int16_t>(count), items);
        // The entry to start on goes in as -1 - k: entry 0 as -1, entry 5 as -6.
        const int16_t result = menu_run(menu, static_cast<int16_t>(-1 - k));
        int16_t row = 0, cursor_col = 0;
        scr_get_cursor(&row, &cursor_col);
        k = static_cast<int16_t>(row - 1);   // the entry highlighted last (the top frame is row 0)
        // k indexes entry_text below, so a cursor row outside the list falls back to the first
        // entry.
        if (k < 0 || k >= count) k = 0;
        if (result == kMenuEscape) {
            sel.over = true;
        } else if (result == kMenuRight) {
            if (page < kLastPage) {
                const MenuSlot* slot = menu_slot(menu);
                const WindowRecord* win = win_record(menu_window(menu));
                if (slot && win) {
                    // Rewrites entry k in the window's own attribute before the next page opens
                    // over this one.
                    win_goto(slot->window, k, 0);
                    scr_put_text(slot->entry_text[k], win->attr);
                }
                run_page(sel, page + 1);
            }
        } else if (result == kMenuLeft) {
            if (page > 0) break;
        } else if (result >= 0) {
            // On page 2, entry 3 is model 44 + 3 = 47. A return of 0 keeps the page open for
            // another try.
            if (run_port_menu(*sel.choice, static_cast<int16_t>(first + result), sel.month, sel.day) != 0)
                sel.over = sel.chosen = true;
        }
    }
    menu_close(menu);
}

}  // namespace

// When this returns false, choice is untouched.
bool run_printer_selection(PrinterChoice& choice, int16_t month, int16_t day) {
    Selection sel{&choice, month, day, false, false};
    run_page(sel, 0);
    return sel.chosen;
}

int16_t run_port_menu(PrinterChoice& choice, int16_t model, int16_t month, int16_t day) {
    char file_entry[16];
    // month counts from 0, hence the + 1.
    std::snprintf(file_entry, sizeof file_entry, "F%02d%02d.DAT", (month + 1) % 100, day % 100);   // June 15: F0615.DAT
    const char* items[kPortEntries] = {"LPT1", "LPT2", "LPT3", "-", "COM1", "COM2", "COM3", "COM4", "-", file_entry};
    const Menu menu = menu_create(4, 23, kPortTitle, kPortEntries, items, 1);
    if (menu < 0) return 0;
    win_footer(menu_window(menu), kPortFooter, 0);
    const int16_t result = menu_run(menu, 0);
    if (result >= 0) {
        choice.printer_index = model;
        // Zeroing first and copying one byte less than the size keeps the name terminated even if
        // it is cut.
        std::memset(choice.port_name, 0, sizeof choice.port_name);
        std::strncpy(choice.port_name, items[result], sizeof choice.port_name - 1);
    }
    menu_close(menu);
    // Entry 0 becomes 1, leaving 0 free to mean that nothing was picked.
    return static_cast<int16_t>(result + 1);
}

const char* printer_status_text(uint8_t status) {
    // Bits 1 and 2 are ignored, so 0x96 counts as 0x90, the one value that gives no message.
    const uint8_t s = status & 0xF9;
    if (s == 0x90) return nullptr;
    if ((s & 0x09) == 0) return kOffOrNotConnected;
    // Tested before the paper bit: 0xA8 reports off, while 0x28 gets as far as the paper message.
    if (s & 0x80) return kOffOrNotConnected;
    if ((s & 0xE0) == 0) return kNotOnLine;
    if (s & 0x20) return kOutOfPaper;
    return kIoError;
}

const char* printer_status_message(const char* port_name) {
    // Null means either no complaint or a port that isn't checked, such as COM1 or a file.
    if (!port_name || port_name[0] == 'F' || port_name[0] != 'L') return nullptr;
    // Guards the read of the fourth character; LPT2 gives port 1.
    if (std::strlen(port_name) < 4) return nullptr;
    const int port = port_name[3] - '1';
    if (port < 0 || port > 2) return nullptr;
    PrnJob status_check;
    return printer_status_text(static_cast<uint8_t>(prn_port_status(status_check, port) & 0xFF));
}
