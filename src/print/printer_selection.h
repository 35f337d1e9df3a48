#pragma once
// Choosing the printer model (pages of 22 models) and the output (parallel
// and serial ports, or the date file), and the status check before a print.
#include <cstdint>

// The chosen model and output, as the profile keeps them.
struct PrinterChoice {
    int16_t printer_index;   // 0..123
    char port_name[10];      // "LPT1".."LPT3", "COM1".."COM4" or "Fmmdd.DAT"
};

// The model pages and the port menu. `month` (0..11) and `day` name the date
// file. Returns true when a model and an output were chosen and stored in
// `choice`; Escape anywhere leaves `choice` as it was and returns false.
bool run_printer_selection(PrinterChoice& choice, int16_t month, int16_t day);

// The port menu for `model`: on a choice stores the model and the entry's
// text in `choice` and returns the entry's index plus 1; 0 after Escape.
int16_t run_port_menu(PrinterChoice& choice, int16_t model, int16_t month, int16_t day);

// Nothing (null) when output to `port_name` may proceed; otherwise why the
// parallel printer there isn't ready. Serial ports and the date file are
// never checked. The text is a constant.
const char* printer_status_message(const char* port_name);

// The message for a BIOS printer status byte, null when the printer is ready.
const char* printer_status_text(uint8_t status);
