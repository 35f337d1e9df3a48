#pragma once
// Choosing the printer model (pages of 22 models) and the output (parallel
// and serial ports, or the date file), and the status check before a print.
#include <cstdint>
#include <string>
#include <vector>

#include "pc/print_service.h"

// The chosen model and output, as the profile keeps them; or a printer of
// the print service, which takes the chart as a page.
struct PrinterChoice {
    int16_t printer_index;   // 0..123
    char port_name[10];      // "LPT1".."LPT3", "COM1".."COM4" or "Fmmdd.DAT"
    // A queue of the print service or an IPP address ("ipp://host/ipp/print");
    // "" when the model and port print. The model and port stay as they were.
    std::string queue = "";
};

// The model pages, the port menu, and after the models the print service's
// pages: its queues (the default marked) and an entry for an IPP address.
// `month` (0..11) and `day` name the date file. Returns true when a model and
// an output, or a queue, were chosen and stored in `choice`; Escape anywhere
// leaves `choice` as it was and returns false.
bool run_printer_selection(PrinterChoice& choice, int16_t month, int16_t day);

// The entry texts of the print service's pages: each queue's name (cut to
// the menu's 24 columns with "~"), the default one followed by " (default)",
// then kAddressEntry.
extern const char* const kAddressEntry;
std::vector<std::string> service_entries(const std::vector<PrintDestination>& queues);

// The port menu for `model`: on a choice stores the model and the entry's
// text in `choice` and returns the entry's index plus 1; 0 after Escape.
int16_t run_port_menu(PrinterChoice& choice, int16_t model, int16_t month, int16_t day);

// Nothing (null) when output to `port_name` may proceed; otherwise why the
// parallel printer there isn't ready. Serial ports and the date file are
// never checked. The text is a constant.
const char* printer_status_message(const char* port_name);

// The message for a BIOS printer status byte, null when the printer is ready.
const char* printer_status_text(uint8_t status);
