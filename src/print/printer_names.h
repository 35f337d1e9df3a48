#pragma once
// Names of the printer models, as the printer menu and the printer line show them.

constexpr int kPrinterCount = 124;

// Returns the name of printer model `index` (0..123) without trailing blanks;
// "" for an index out of range.
const char* printer_name(int index);
