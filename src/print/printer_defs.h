#pragma once
// The command definitions of the 124 printer models: command templates and the
// numbers of the print head and graphics mode. The print engine knows nothing
// of particular printers; everything model-specific is here.
#include <cstdint>
#include <string_view>

#include "print/printer_names.h"

// Colour types.
constexpr uint8_t kColourBlack = 2;     // black only, one pass a band
constexpr uint8_t kColourInks = 8;      // seven inks, one pass each (ESC r n)
constexpr uint8_t kColourPlanes = 16;   // colour planes in raster rows

struct PrinterDef {
    // Command templates; an empty one sends nothing.
    std::string_view init{};           // first of all
    std::string_view finish{};         // after the image and the page eject
    std::string_view graphics_on{};    // after the positioning, before the first line
    std::string_view graphics_off{};   // after the last line
    std::string_view line_header{};    // before every graphics line (pass, raster row or plane)
    std::string_view line_end{};       // after every band or raster row
    std::string_view page_eject{};     // after graphics_off, when the job asks for it
    std::string_view position{};       // once, the image's offset from the paper's edge
    std::string_view reset{};          // last of all, when the job asks for it
    uint8_t colour_type = 0;             // kColourBlack, kColourInks or kColourPlanes
    // Transforms of graphics data bytes, applied in this order.
    uint8_t reverse_bits = 0;            // 1: reverse the byte's bits_per_byte bits
    uint8_t shift_bits = 0;              // shift left
    uint8_t or_mask = 0;
    uint8_t add_value = 0;
    uint8_t double_value = 0;            // a non-zero result equal to it is sent twice
    uint8_t bits_per_byte = 0;           // dots one data byte carries: 6, 7 or 8
    uint8_t pins = 0;                    // dots a head pass prints; 1: a raster printer
    uint16_t h_dpi = 0;                  // dots per inch across the paper
    uint16_t v_dpi = 0;                  // dots per inch down the paper
    std::string_view family{};           // the command set the model speaks, for lists
};

// The definition of model `index` (0..123); model 46 for an index out of range.
const PrinterDef& printer_def(int index);
