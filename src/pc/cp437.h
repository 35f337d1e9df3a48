#pragma once
// Code page 437, the character set of the PC's text screen, as Unicode.
#include <cstdint>

// The Unicode code point shown for CP437 character `ch` (0 shows as a space).
uint32_t cp437_to_unicode(uint8_t ch);
// Writes the UTF-8 bytes of `ch` into `out` (room for 4); returns their count, 1 to 3.
int cp437_to_utf8(uint8_t ch, char out[4]);
// The CP437 character for Unicode `cp`; -1 when the code page has none.
int unicode_to_cp437(uint32_t cp);
