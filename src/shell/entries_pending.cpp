// Stand-ins for main-menu entries and hooks whose modules are not built yet.
// Each returns at once; the owning module deletes its stand-in when it lands.
#include "shell/entries.h"

// Replaced by chart/ (the chart display and its keys).
void run_chart_entry() {}
// Replaced by print/ (printer and port selection).
void run_printer_selection() {}

