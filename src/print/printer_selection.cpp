// The printer model pages, the port menu and the parallel port status check.
#include "print/printer_selection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "print/engine.h"
#include "print/printer_names.h"
#include "textui/input.h"
#include "textui/menus.h"
#include "textui/screen.h"
#include "textui/windows.h"

namespace {

// A full page fills rows 0 to 23: the top frame, 22 entries and the bottom frame.
constexpr int kPageSize = 22;
// The 124 models fill pages 0 to 5, and page 5 holds the remaining 14 (models 110 to 123).
constexpr int kLastModelPage = (kPrinterCount - 1) / kPageSize;   // 5
constexpr int kFirstServicePage = kLastModelPage + 1;
constexpr int kMostServicePages = 3;   // with the model pages, the menus' 10 slots hold them
constexpr int kEntryWidth = 24;        // as the model names are stored
// Works out to column 49. Pages step right by 9 columns, so page 5 sits at 45, and page 6, which
// would be at 54, stops at 49 along with the pages after it.
constexpr int kRightmostPageCol = 80 - (kEntryWidth + 5 + 2);
constexpr int kListTimeoutMs = 3000;
constexpr int kAddressWidth = 72;

const char kPageTitle[] = "\xB4 'Enter' Keeps 'ESC' Exits \xC3";
const char kPageFooter[] = "   More   ";
const char kPortTitle[] = "\xB4" "Connect to" "\xC3";
const char kPortFooter[] = "\xB4" "ESC Aborts" "\xC3";
constexpr int kPortEntries = 10;

const char kOffOrNotConnected[] = "Printer is off or not connected to designated port.";
const char kNotOnLine[] = "Printer is not on line.";
const char kOutOfPaper[] = "Printer is out of paper or warming up.";
const char kIoError[] = "I/O ERROR";

// One run of the model pages.
struct Selection {
    // Points at the working copy in run_printer_selection, so writes made here reach the caller
    // only after a completed choice.
    PrinterChoice* choice;
    int16_t month, day;
    // Ends the loops of all nested run_page calls. With chosen still false it means the selection
    // was abandoned.
    bool over;
    bool chosen;
    // The print service's pages, asked for when first opened.
    bool service_listed = false;
    // Entry i of service_texts names queues[i]; service_texts has one entry more, the address
    // entry at its end.
    std::vector<PrintDestination> queues;
    std::vector<std::string> service_texts;
    int last_page = kFirstServicePage;
};

// Asks for an IPP address; true when one was given and stored as the queue.
bool ask_address(Selection& sel) {
    // Loops until a typed address passes both checks or Escape (27) leaves the field. The stored
    // queue changes only on success, so Escape keeps the earlier one.
    const Window w = win_open(9, 2, 13, 77, 2);
    if (w < 0) return false;
    win_print_at(w, 0, 1, "The printer's IPP address (ipp://host/ipp/print):");
    const std::string& current = sel.choice->queue;
    const std::string shown = print_address_is_ipp(current) ? current : "ipp://";
    char typed[kAddressWidth + 1];
    std::string why;
    bool refused = false, given = false;
    while (read_text_field(w, 1, 1, kAddressWidth, typed, shown.c_str()) != 27) {
        const std::string text = typed;
        // The second check runs only when the first passes. Text that isn't an IPP address
        // therefore leaves why empty and gets the general reason below.
        if (print_address_is_ipp(text) && print_destination_valid(text, &why)) {
            sel.choice->queue = text;
            given = true;
            break;
        }
        if (why.empty()) why = "not an IPP address (ipp://host/path)";
        win_reframe(w, 2);   // no tail of an earlier, longer reason
        win_footer(w, ("\xB5" + why + "\xC6").c_str(), 0);
        refused = true;
        // Cleared for the next round; otherwise an old reason would be shown for text that fails
        // the first check.
        why.clear();
    }
    if (refused) win_reframe(w, 2);
    win_close(w);
    return given;
}

// The entry chosen on a service page: a queue, or the address entry.
bool choose_service_entry(Selection& sel, int index) {
    // index counts through all service pages, not within one. With 3 queues, 0 to 2 are queues and
    // 3 is the address entry.
    if (index < static_cast<int>(sel.queues.size())) {
        sel.choice->queue = sel.queues[index].name;
        return true;
    }
    return ask_address(sel);
}

// Page p of the model list (or of the print service's entries) on top of
// the pages before it; returns when the user goes back a page (Left) or the
// selection is over.
void run_page(Selection& sel, int page) {
    // The queues are asked for once per selection, so paging back and forth neither repeats the
    // wait nor changes the list under an open page.
    if (page == kFirstServicePage && !sel.service_listed) {
        sel.queues = print_service_destinations(kListTimeoutMs);
        // Caps the queues at 3 * 22 - 1 = 65, which leaves room for the address entry: 66 texts,
        // exactly three pages.
        if (sel.queues.size() > kMostServicePages * kPageSize - 1) sel.queues.resize(kMostServicePages * kPageSize - 1);
        sel.service_texts = service_entries(sel.queues);
        // With 66 texts this is 6 + 65 / 22 = 8; with the address entry alone it is 6.
        sel.last_page = kFirstServicePage + (static_cast<int>(sel.service_texts.size()) - 1) / kPageSize;
        sel.service_listed = true;
    }
    const bool service = page >= kFirstServicePage;
    const int first = kPageSize * (service ? page - kFirstServicePage : page);
    const int total = service ? static_cast<int>(sel.service_texts.size()) : kPrinterCount;
    const int count = std::min(kPageSize, total - first);
    const bool last = service && page == sel.last_page;
    // Holds bare pointers. Those into service_texts stay good while the menu is open because the
    // list is filled only once.
    const char* items[kPageSize];
    for (int i = 0; i < count; ++i)
        items[i] = service ? sel.service_texts[first + i].c_str() : printer_name(first + i);
    const int16_t col = static_cast<int16_t>(std::min(9 * page, kRightmostPageCol));

    const Menu menu = menu_create(0, col, kPageTitle, static_cast<int16_t>(count), items, 1);
    // Without a menu the whole selection ends unchosen, and the pages beneath close as their calls
    // return.
    if (menu < 0) {
        sel.over = true;
        return;
    }
    win_footer(menu_window(menu), kPageFooter, 0);
    menu_page_arrows(static_cast<int16_t>(col + 11), static_cast<int16_t>(count < kPageSize ? count + 1 : 23),
                     static_cast<int16_t>(page == 0 ? 0 : last ? 2 : 1));

    int16_t k = 0;
    // Each page runs its own loop and opens the next one by recursion, so menus close in the
    // reverse order of opening. Left leaves one level; over leaves them all.
    while (!sel.over) {
        // Repeated every round, because a nested page confines the mouse to its own entries.
        menu_confine_mouse(1, static_cast<int16_t>(col + 1), static_cast<int16_t>(count), items);
        // The starting entry goes in as -1 - k: entry 0 as -1, entry 3 as -4.
        const int16_t result = menu_run(menu, static_cast<int16_t>(-1 - k));
        int16_t row = 0, cursor_col = 0;
        // An arrow result doesn't say which entry was highlighted, so the entry is taken from the
        // cursor row. A row outside the list counts as entry 0.
        scr_get_cursor(&row, &cursor_col);
        k = static_cast<int16_t>(row - 1);   // the entry highlighted last (the top frame is row 0)
        if (k < 0 || k >= count) k = 0;
        if (result == kMenuEscape) {
            sel.over = true;
        } else if (result == kMenuRight) {
            if (!last) {
                // Redraws the highlighted entry in the window's own attribute before the next page
                // is laid over this one.
                const MenuSlot* slot = menu_slot(menu);
                const WindowRecord* win = win_record(menu_window(menu));
                if (slot && win) {
                    win_goto(slot->window, k, 0);
                    scr_put_text(slot->entry_text[k], win->attr);
                }
                // Returns either after Left, when this loop goes on at entry k, or with over set,
                // when it ends.
                run_page(sel, page + 1);
            }
        } else if (result == kMenuLeft) {
            if (page > 0) break;
        } else if (result >= 0 && service) {
            // A false result means the address window was left with Escape; the service page then
            // stays open.
            if (choose_service_entry(sel, first + result)) sel.over = sel.chosen = true;
        } else if (result >= 0) {
            // Returns 0 after Escape in the port menu, which leads back to this model page with
            // nothing stored.
            if (run_port_menu(*sel.choice, static_cast<int16_t>(first + result), sel.month, sel.day) != 0)
                sel.over = sel.chosen = true;
        }
    }
    menu_close(menu);
}

}  // namespace

const char* const kAddressEntry = "An IPP printer's address";

std::vector<std::string> service_entries(const std::vector<PrintDestination>& queues) {
    std::vector<std::string> texts;
    for (const PrintDestination& q : queues) {
        const std::string mark = q.is_default ? " (default)" : "";
        // The mark takes 10 of the 24 columns, leaving 14 for a default queue's name: a name of 20
        // characters becomes its first 13, "~" and the mark.
        const size_t room = kEntryWidth - mark.size();
        texts.push_back((q.name.size() > room ? q.name.substr(0, room - 1) + "~" : q.name) + mark);
    }
    // Added even when there are no queues, so the service pages have at least one entry.
    texts.push_back(kAddressEntry);
    return texts;
}

bool run_printer_selection(PrinterChoice& choice, int16_t month, int16_t day) {
    // Chosen on a copy: Escape anywhere leaves `choice` as it was.
    PrinterChoice working = choice;
    Selection sel{&working, month, day, false, false, false, {}, {}, kFirstServicePage};
    run_page(sel, 0);
    if (!sel.chosen) return false;
    choice = working;
    return true;
}

int16_t run_port_menu(PrinterChoice& choice, int16_t model, int16_t month, int16_t day) {
    char file_entry[16];
    // month counts from 0, hence the + 1. The remainders keep ordinary values to two digits, which
    // is the shape is_valid_port_name accepts.
    std::snprintf(file_entry, sizeof file_entry, "F%02d%02d.DAT", (month + 1) % 100, day % 100);   // June 15: F0615.DAT
    const char* items[kPortEntries] = {"LPT1", "LPT2", "LPT3", "-", "COM1", "COM2", "COM3", "COM4", "-", file_entry};
    const Menu menu = menu_create(4, 23, kPortTitle, kPortEntries, items, 1);
    if (menu < 0) return 0;
    win_footer(menu_window(menu), kPortFooter, 0);
    const int16_t result = menu_run(menu, 0);
    if (result >= 0) {
        // A queue would print instead of the model and port, so choosing these drops it.
        choice.queue.clear();
        choice.printer_index = model;
        // The cleared field and the copy of at most 9 characters guarantee a terminator;
        // "F0615.DAT" uses all 9.
        std::memset(choice.port_name, 0, sizeof choice.port_name);
        std::strncpy(choice.port_name, items[result], sizeof choice.port_name - 1);
    }
    menu_close(menu);
    return static_cast<int16_t>(result + 1);
}

const char* printer_status_text(uint8_t status) {
    // Drops bits 1 and 2, which carry no meaning in the BIOS status. The tests below depend on
    // their order: 0x08 gives "not on line", 0x28 "out of paper" and 0x48 "I/O ERROR".
    const uint8_t s = status & 0xF9;
    // Not busy and selected, with no other bit set: ready.
    if (s == 0x90) return nullptr;
    if ((s & 0x09) == 0) return kOffOrNotConnected;
    if (s & 0x80) return kOffOrNotConnected;
    if ((s & 0xE0) == 0) return kNotOnLine;
    if (s & 0x20) return kOutOfPaper;
    return kIoError;
}

const char* printer_status_message(const char* port_name) {
    if (!port_name || port_name[0] == 'F' || port_name[0] != 'L') return nullptr;
    if (std::strlen(port_name) < 4) return nullptr;
    // "LPT1" gives port 0 and "LPT3" gives 2; any other digit is left unchecked.
    const int port = port_name[3] - '1';
    if (port < 0 || port > 2) return nullptr;
    PrnJob status_check;
    return printer_status_text(static_cast<uint8_t>(prn_port_status(status_check, port) & 0xFF));
}
