// The printer definitions. Templates are byte strings: ESC is 1Bh, a '<'
// opens a placeholder up to the next '>' (template language in templates.cpp).
// Sixteen models are written out in full; the others are built from the
// command set of their family by the functions below, each of which says what
// the family's printers take.
#include "print/printer_defs.h"

using namespace std::string_view_literals;

#define ESC "\x1B"

namespace {

// Epson FX/MX-class 9-pin command set (ESC/P): ESC @ init, 8/72" line spacing
// with ESC A 8, bit image by ESC K (60 dpi), ESC L (120), ESC * 4 (80) or
// ESC * 6 (90) with a two-byte count, low byte first; top dot in bit 7. The
// image starts 10 pica columns in (ESC l) and one inch down (ESC J 216/216").
constexpr PrinterDef epson_9pin(std::string_view line_header, uint16_t h_dpi, uint8_t colour_type = kColourBlack) {
    return {.init = ESC "@"sv, .graphics_on = ESC "A\x08"sv, .graphics_off = ESC "2"sv,
            .line_header = line_header, .line_end = "\r\n"sv, .page_eject = "\f"sv,
            .position = "10:" ESC "l<XC>||216:" ESC "J<YC>"sv, .reset = ESC "@"sv,
            .colour_type = colour_type, .bits_per_byte = 8, .pins = 8, .h_dpi = h_dpi, .v_dpi = 72,
            .family = "Epson ESC/P 9-pin"sv};
}

// Epson LQ-class 24-pin command set (ESC/P): line spacing 24/180" with ESC 3,
// bit image ESC * m with three bytes a column: m = 27h (180 dpi), 26h (90) or
// 21h (120). Margin 10 pica columns (ESC l), one inch down with ESC J 180/180".
constexpr PrinterDef epson_24pin(std::string_view line_header, uint16_t h_dpi, uint8_t colour_type = kColourBlack) {
    return {.init = ESC "@\r"sv, .finish = ESC "@\r"sv, .graphics_on = ESC "3\x18"sv, .graphics_off = ESC "3$"sv,
            .line_header = line_header, .line_end = "\r\n"sv, .page_eject = "\f"sv,
            .position = "10:" ESC "l<XC>||180:" ESC "J<YC>"sv, .reset = ESC "@"sv,
            .colour_type = colour_type, .bits_per_byte = 8, .pins = 24, .h_dpi = h_dpi, .v_dpi = 180,
            .family = "Epson ESC/P 24-pin"sv};
}

// Star Gemini command set: Epson-style bit image (ESC K 60 dpi, ESC L 120),
// line spacing in 1/144" (ESC 3 16 = 8/72"), left margin ESC M in pica
// columns; one inch down with six line feeds at the power-on 1/6".
constexpr PrinterDef star_gemini(std::string_view line_header, uint16_t h_dpi) {
    return {.init = ESC "@"sv, .graphics_on = ESC "3\x10"sv, .graphics_off = ESC "2"sv,
            .line_header = line_header, .line_end = "\r\n"sv, .page_eject = "\f"sv,
            .position = "10:" ESC "M<XC>||6:<YF>"sv, .reset = ESC "@"sv,
            .colour_type = kColourBlack, .bits_per_byte = 8, .pins = 8, .h_dpi = h_dpi, .v_dpi = 72,
            .family = "Star Gemini"sv};
}

// IBM Graphics Printer command set (also the 8-pin mode of IBM-compatible
// printers): line spacing 24/216" with ESC 3, back to 1/6" with ESC 2, bit
// image ESC K (60 dpi) or ESC L (120) with a two-byte count; no margin
// command, one inch down with ESC J 216/216".
constexpr PrinterDef ibm_graphics(std::string_view line_header, uint16_t h_dpi) {
    return {.graphics_on = ESC "3\x18"sv, .graphics_off = ESC "2"sv, .line_header = line_header,
            .line_end = "\r\n"sv, .page_eject = "\f"sv, .position = "216:" ESC "J<YC>"sv,
            .colour_type = kColourBlack, .bits_per_byte = 8, .pins = 8, .h_dpi = h_dpi, .v_dpi = 72,
            .family = "IBM Graphics Printer"sv};
}

// C. Itoh ProWriter command set: line spacing ESC T nn in 1/144", bit image
// ESC S nnnn (four decimal digits) at the pica dot pitch (ESC N, 80 dpi), top
// dot in bit 0; left margin ESC L nnn in pica columns, one inch down with six
// line feeds at 1/6".
constexpr PrinterDef citoh_prowriter() {
    return {.graphics_on = ESC "T16" ESC "["sv, .graphics_off = ESC "T18" ESC "]"sv,
            .line_header = ESC "N" ESC "S<C4>"sv, .line_end = "\r\n"sv, .page_eject = "\f"sv,
            .position = "10:" ESC "L<X3>||6:<YF>"sv, .colour_type = kColourBlack, .reverse_bits = 1,
            .bits_per_byte = 8, .pins = 8, .h_dpi = 80, .v_dpi = 72, .family = "C. Itoh ProWriter"sv};
}

// Okidata Microline command set: graphics entered with ETX, seven dots a byte
// with the top dot in bit 0, a data byte 03h doubled (ETX ETX), ETX SO the
// graphics line feed of seven dots, ETX STX leaves graphics. IDS printers use
// the same ETX graphics, without the Okidata's FS before it.
constexpr PrinterDef etx_graphics(std::string_view line_header, uint16_t dpi, std::string_view family) {
    return {.line_header = line_header, .line_end = "\x03\x0E\x03\x02"sv, .page_eject = "\f"sv,
            .position = "6:<YF>"sv, .colour_type = kColourBlack, .reverse_bits = 1, .double_value = 3,
            .bits_per_byte = 7, .pins = 7, .h_dpi = dpi, .v_dpi = dpi, .family = family};
}

// Tandy (Centronics-derived) command set: 12h enters bit image, each byte
// carries seven dots with bit 7 set and the top dot in bit 0; in bit image a
// line feed advances the seven dots; 1Eh leaves it.
constexpr PrinterDef tandy_bit_image() {
    return {.line_header = "\x12"sv, .line_end = "\r\n\x1E"sv, .page_eject = "\f"sv, .position = "6:<YF>"sv,
            .colour_type = kColourBlack, .reverse_bits = 1, .or_mask = 0x80, .bits_per_byte = 7, .pins = 7,
            .h_dpi = 60, .v_dpi = 72, .family = "Tandy bit image"sv};
}

// Anadex command set: ESC G enters graphics, six dots a byte over 40h, the
// top dot in bit 5; the line feed in graphics advances the six dots; ESC P
// leaves graphics.
constexpr PrinterDef anadex_graphics() {
    return {.graphics_on = ESC "G"sv, .graphics_off = ESC "P"sv, .line_end = "\r\n"sv, .page_eject = "\f"sv,
            .position = "6:<YF>"sv, .colour_type = kColourBlack, .or_mask = 64, .bits_per_byte = 6, .pins = 6,
            .h_dpi = 72, .v_dpi = 72, .family = "Anadex graphics"sv};
}

// Toshiba 24-pin command set: ESC L nn sets the line spacing (in the head's
// 1/180" dot rows), ESC ; nnnn the 180 dpi bit image of four six-dot bytes a
// column (top dot in bit 5), ESC > and ESC < one unidirectional line.
constexpr PrinterDef toshiba_24pin() {
    return {.graphics_on = ESC "L24"sv, .graphics_off = ESC "L30"sv, .line_header = ESC ">" ESC ";<C4>"sv,
            .line_end = ESC "<<C>\r\n"sv, .page_eject = "\f"sv, .position = "6:<YF>"sv,
            .colour_type = kColourBlack, .bits_per_byte = 6, .pins = 24, .h_dpi = 180, .v_dpi = 180,
            .family = "Toshiba 24-pin"sv};
}

// DEC sixel graphics (LA-series): DCS P1 q opens sixel data, each byte six
// dots over 3Fh with the top dot in bit 0, '-' the graphics new line at the
// end of each band, ST (ESC \) closes it. The new line belongs inside the
// sixel string: after ST a '-' would be printed as a character.
constexpr PrinterDef dec_sixel() {
    return {.graphics_on = ESC "P1q"sv, .graphics_off = ESC "\\"sv, .line_end = "-"sv, .page_eject = "\f"sv,
            .colour_type = kColourBlack, .reverse_bits = 1, .add_value = 63, .bits_per_byte = 6, .pins = 6,
            .h_dpi = 144, .v_dpi = 72, .family = "DEC sixel"sv};
}

// HP PCL raster (LaserJet and compatibles): ESC *t R resolution, ESC *r1A
// start at the cursor, ESC *b W W one row of W bytes, ESC *rB end; cursor
// placed in 1/300" (ESC *p x and Y), ESC E reset.
constexpr PrinterDef pcl_raster(uint16_t dpi, std::string_view init = ESC "*t<R>R"sv) {
    return {.init = init, .graphics_on = ESC "*r1A"sv, .graphics_off = ESC "*rB"sv,
            .line_header = ESC "*b<W>W"sv, .page_eject = "\f"sv,
            .position = "300:" ESC "*p<X>x||300:" ESC "*p<Y>Y"sv, .reset = ESC "E"sv,
            .colour_type = kColourBlack, .bits_per_byte = 8, .pins = 1, .h_dpi = dpi, .v_dpi = dpi,
            .family = "HP PCL raster"sv};
}

// HP ThinkJet/QuietJet raster graphics (early PCL): ESC *rA starts graphics
// at 96 dpi, ESC *b W W sends a row, ESC *rB ends; no cursor positioning.
constexpr PrinterDef hp_inkjet_96() {
    return {.graphics_on = ESC "*rA"sv, .graphics_off = ESC "*rB"sv, .line_header = ESC "*b<W>W"sv,
            .page_eject = "\f"sv, .colour_type = kColourBlack, .bits_per_byte = 8, .pins = 1, .h_dpi = 96,
            .v_dpi = 96, .family = "HP raster graphics"sv};
}

// Canon LBP (ISO 6429 control set): CSI Pn;Pn;Pn . r sends an image of one
// raster row (bytes, bytes a row, resolution), RIS (ESC c) resets.
constexpr PrinterDef canon_lbp() {
    return {.line_header = ESC "[<W>;<W>;<R>.r"sv, .page_eject = "\f"sv, .position = ESC "[<X>`" ESC "[<Y>d"sv,
            .reset = ESC "c"sv, .colour_type = kColourBlack, .bits_per_byte = 8, .pins = 1, .h_dpi = 100,
            .v_dpi = 100, .family = "Canon LBP (ISO 6429)"sv};
}

// Kyocera: a Prescribe command (SEM 6) switches the printer to its HP
// LaserJet emulation, then PCL raster as above.
constexpr PrinterDef kyocera_pcl(uint16_t dpi) {
    PrinterDef def = pcl_raster(dpi, "!R! SEM 6; EXIT;" ESC "*t<R>R"sv);
    def.family = "Kyocera Prescribe + HP PCL raster"sv;
    return def;
}

// ESC sequences of the bit-image commands.
constexpr std::string_view kEscK = ESC "K<CL>"sv;          // 60 dpi
constexpr std::string_view kEscL = ESC "L<CL>"sv;          // 120 dpi
constexpr std::string_view kEscStar4 = ESC "*\x04<CL>"sv;  // 80 dpi
constexpr std::string_view kEscStar6 = ESC "*\x06<CL>"sv;  // 90 dpi
constexpr std::string_view kLq180 = ESC "*\x27<CL>"sv;     // 24 pins, 180 dpi
constexpr std::string_view kLq120 = ESC "*\x21<CL>"sv;     // 24 pins, 120 dpi
constexpr std::string_view kLq90 = ESC "*\x26<CL>"sv;      // 24 pins, 90 dpi

constexpr PrinterDef kPrinterDefs[kPrinterCount] = {
    /*   0 AMT Office Printer       */ epson_9pin(kEscL, 120),    // Epson FX, double density
    /*   1 ATT 475                  */ ibm_graphics(kEscK, 60),   // IBM Graphics Printer
    /*   2 Alps ALQ200              */ epson_24pin(kLq180, 180),  // Epson LQ
    /*   3 Alps ALQ300              */ epson_24pin(kLq180, 180),  // Epson LQ
    /*   4 Alps P2000               */ epson_9pin(kEscK, 60),     // Epson FX
    /*   5 Alps P2100               */ epson_9pin(kEscK, 60),     // Epson FX
    /*   6 Alps P2400C              */ epson_24pin(kLq180, 180, kColourInks),  // Epson LQ colour, ESC r inks
    // 7 Anadex DP-6500: Anadex graphics. Each band ends with the graphics line feed.
    {.graphics_on = ESC "G"sv, .graphics_off = ESC "P"sv, .line_end = "\r\n"sv, .page_eject = "\f"sv,
     .colour_type = kColourBlack, .or_mask = 64, .bits_per_byte = 6, .pins = 6, .h_dpi = 72, .v_dpi = 72,
     .family = "Anadex graphics"sv},
    /*   8 Anadex DP-9000 Series    */ anadex_graphics(),         // Anadex graphics
    /*   9 Anadex WP-6000           */ anadex_graphics(),         // Anadex graphics
    // 10 Apple Imagewriter II: the ProWriter's command set with ImageWriter
    // names: ESC c reset, ESC > / ESC < one-way printing, ESC G nnnn bit image,
    // ESC A back to 1/6".
    {.init = ESC "c"sv, .graphics_on = ESC "T16" ESC ">"sv, .graphics_off = ESC "A" ESC "<<C>"sv,
     .line_header = ESC "N" ESC "G<C4>"sv, .line_end = "\r\n"sv, .page_eject = "\f"sv,
     .position = "10:" ESC "L<X3>||6:<YF>"sv, .reset = ESC "c"sv, .colour_type = kColourBlack, .reverse_bits = 1,
     .bits_per_byte = 8, .pins = 8, .h_dpi = 80, .v_dpi = 72, .family = "Apple ImageWriter"sv},
    /*  11 Brother HL-8             */ pcl_raster(150),           // HP LaserJet emulation
    /*  12 Brother M-1009           */ epson_9pin(kEscK, 60),     // Epson FX
    /*  13 Brother M-1109           */ epson_9pin(kEscL, 120),    // Epson FX, double density
    /*  14 C. Itoh 1550             */ citoh_prowriter(),         // C. Itoh ProWriter
    // 15 C. Itoh 8510 Prowriter: C. Itoh ProWriter.
    {.graphics_on = ESC "T16" ESC "["sv, .graphics_off = ESC "T18" ESC "]"sv, .line_header = ESC "N" ESC "S<C4>"sv,
     .line_end = "\r\n"sv, .page_eject = "\f"sv, .colour_type = kColourBlack, .reverse_bits = 1,
     .bits_per_byte = 8, .pins = 8, .h_dpi = 80, .v_dpi = 72, .family = "C. Itoh ProWriter"sv},
    /*  16 C. Itoh 8600             */ citoh_prowriter(),         // C. Itoh ProWriter
    /*  17 C. Itoh C-310 CP         */ ibm_graphics(kEscL, 120),  // IBM Graphics Printer (the CP is IBM-compatible)
    /*  18 C. Itoh C-310 EP/CXP     */ epson_9pin(kEscL, 120),    // Epson FX (EP: Epson-compatible)
    /*  19 C. Itoh C-715F           */ epson_9pin(kEscK, 60),     // Epson FX
    /*  20 C. Itoh C-815            */ epson_9pin(kEscK, 60),     // Epson FX
    /*  21 C. Itoh Prowriter II     */ citoh_prowriter(),         // C. Itoh ProWriter
    // 22 Canon BJ 10-e Bubble Jet: IBM Proprinter X24E, as model 62.
    {.graphics_on = ESC "3\x18"sv, .graphics_off = ESC "3$"sv, .line_header = kLq180, .line_end = "\r\n"sv,
     .page_eject = "\f"sv, .position = "10:<XC>||8:" ESC "A\x08"sv, .colour_type = kColourBlack,
     .bits_per_byte = 8, .pins = 24, .h_dpi = 180, .v_dpi = 180, .family = "IBM Proprinter X24"sv},
    /*  23 Canon LBP-8 A1/A2        */ canon_lbp(),               // Canon LBP, ISO control set
    // 24 Canon LBP-8II/8IIT: Canon LBP, ISO control set.
    {.line_header = ESC "[<W>;<W>;<R>.r"sv, .page_eject = "\f"sv, .position = ESC "[<X>`" ESC "[<Y>d"sv,
     .reset = ESC "c"sv, .colour_type = kColourBlack, .bits_per_byte = 8, .pins = 1, .h_dpi = 100, .v_dpi = 100,
     .family = "Canon LBP (ISO 6429)"sv},
    /*  25 Canon PW-1156A           */ ibm_graphics(kEscK, 60),   // IBM Graphics Printer
    /*  26 Centronix - Most Models  */ tandy_bit_image(),         // Centronics bit image, as the Tandy DMP
    /*  27 Citizen 120D             */ epson_9pin(kEscK, 60),     // Epson FX
    /*  28 Citizen MSP-10/15        */ epson_9pin(kEscL, 120),    // Epson FX, double density
    /*  29 Citizen MSP-20/25        */ epson_9pin(kEscL, 120),    // Epson FX, double density
    /*  30 Citizen Tribute 224      */ epson_24pin(kLq180, 180),  // Epson LQ
    /*  31 Commodore MPS 1250       */ epson_9pin(kEscK, 60),     // Epson FX (its parallel-port mode)
    /*  32 Cordata LP300/300X       */ pcl_raster(150),           // HP LaserJet emulation
    // 33 DEC LA100: DEC sixel. Six-bit reversal keeps the data within 3Fh..7Eh;
    // '-' ends each band, inside the sixel string.
    {.graphics_on = ESC "P1q"sv, .graphics_off = ESC "\\"sv, .line_end = "-"sv, .colour_type = kColourBlack,
     .reverse_bits = 1, .add_value = 63, .bits_per_byte = 6, .pins = 6, .h_dpi = 144, .v_dpi = 72,
     .family = "DEC sixel"sv},
    /*  34 DEC LA50                 */ dec_sixel(),               // DEC sixel
    /*  35 DECwriter IV             */ dec_sixel(),               // DEC sixel
    /*  36 Dataproducts 8052C       */ epson_9pin(kEscL, 120, kColourInks),  // Epson JX colour, ESC r inks
    /*  37 Dataproducts LZR-1230    */ pcl_raster(150),           // HP LaserJet emulation
    /*  38 Destiny Laseract I       */ pcl_raster(150),           // HP LaserJet emulation
    /*  39 Diconix 150              */ epson_9pin(kEscK, 60),     // Epson FX emulation
    /*  40 Epson EX-800             */ epson_9pin(kEscStar6, 90), // Epson FX/EX, ESC * 6
    /*  41 Epson FX-100             */ epson_9pin(kEscL, 120),    // Epson FX, double density
    /*  42 Epson FX-286e            */ epson_9pin(kEscStar4, 80), // Epson FX, ESC * 4
    // 43 Epson FX-80: Epson FX, with the MX-80's graphics line spacing and CR LF.
    {.init = ESC "@"sv, .graphics_on = ESC "A\x08"sv, .graphics_off = ESC "2"sv, .line_header = kEscK,
     .line_end = "\r\n"sv, .page_eject = "\f"sv, .reset = ESC "@"sv, .colour_type = kColourBlack,
     .bits_per_byte = 8, .pins = 8, .h_dpi = 60, .v_dpi = 72, .family = "Epson ESC/P 9-pin"sv},
    // 44 Epson LQ Series - Color: Epson LQ colour, ESC r inks.
    {.init = ESC "@\r"sv, .finish = ESC "@\r"sv, .graphics_on = ESC "3\x18"sv, .graphics_off = ESC "3$"sv,
     .line_header = kLq180, .line_end = "\r\n"sv, .page_eject = "\f"sv,
     .position = "15:" ESC "g" ESC "l<XC>||15:" ESC "A\x04<YF>"sv, .colour_type = kColourInks,
     .bits_per_byte = 8, .pins = 24, .h_dpi = 180, .v_dpi = 180, .family = "Epson ESC/P 24-pin"sv},
    // 45 Epson LQ Series 24-pin: Epson LQ.
    {.init = ESC "@\r"sv, .finish = ESC "@\r"sv, .graphics_on = ESC "3\x18"sv, .graphics_off = ESC "3$"sv,
     .line_header = kLq180, .line_end = "\r\n"sv, .page_eject = "\f"sv,
     .position = "15:" ESC "g" ESC "l<XC>||15:" ESC "A\x04<YF>"sv, .colour_type = kColourBlack,
     .bits_per_byte = 8, .pins = 24, .h_dpi = 180, .v_dpi = 180, .family = "Epson ESC/P 24-pin"sv},
    // 46 Epson MX-80: Epson MX.
    {.graphics_on = ESC "A\x08"sv, .graphics_off = ESC "2"sv, .line_header = kEscK, .line_end = "\r\n"sv,
     .page_eject = "\f"sv, .reset = ESC "@"sv, .colour_type = kColourBlack, .bits_per_byte = 8, .pins = 8,
     .h_dpi = 60, .v_dpi = 72, .family = "Epson ESC/P 9-pin"sv},
    /*  47 Fortis/Dynax DM1310      */ epson_9pin(kEscK, 60),     // Epson FX
    /*  48 Fortis/Dynax DM2015      */ epson_9pin(kEscL, 120),    // Epson FX, double density
    /*  49 Fujitsu DL-2400C         */ epson_24pin(kLq180, 180, kColourInks),  // Epson LQ colour, ESC r inks
    /*  50 Fujitsu DL-2600          */ epson_24pin(kLq180, 180),  // Epson LQ
    /*  51 Fujitsu DL-3400          */ epson_24pin(kLq120, 120),  // Epson LQ, ESC * 33
    /*  52 Fujitsu DX-2200 Series   */ epson_9pin(kEscK, 60),     // Epson FX
    /*  53 Genicom 3180/3184        */ ibm_graphics(kEscL, 120),  // IBM Graphics Printer
    /*  54 Genicom 3304/3404        */ ibm_graphics(kEscK, 60),   // IBM Graphics Printer
    // 55 HP DeskJet: HP PCL raster; its positioning part has no units, so it sends nothing.
    {.init = ESC "*t<R>R"sv, .graphics_on = ESC "*r1A"sv, .graphics_off = ESC "*rB"sv,
     .line_header = ESC "*b<W>W"sv, .page_eject = "\f"sv, .position = ESC "*p<X>x<Y>Y"sv, .reset = ESC "E"sv,
     .colour_type = kColourBlack, .bits_per_byte = 8, .pins = 1, .h_dpi = 100, .v_dpi = 100,
     .family = "HP PCL raster"sv},
    // 56 HP LaserJet: HP PCL raster.
    {.init = ESC "*t<R>R"sv, .graphics_on = ESC "*r1A"sv, .graphics_off = ESC "*rB"sv,
     .line_header = ESC "*b<W>W"sv, .page_eject = "\f"sv,
     .position = "300:" ESC "*p<X>x||300:" ESC "*p<Y>Y"sv, .reset = ESC "E"sv, .colour_type = kColourBlack,
     .bits_per_byte = 8, .pins = 1, .h_dpi = 150, .v_dpi = 150, .family = "HP PCL raster"sv},
    // 57 HP PaintJet: HP PCL colour planes (ESC *r U planes, ESC *v palette,
    // ESC *b V for a plane with more to come, W for the row's last).
    {.init = ESC "*t<R>R" ESC "*r<U1>U<T>"sv, .graphics_on = ESC "*r1A"sv, .graphics_off = ESC "*rB"sv,
     .line_header = ESC "*b<W><S>"sv, .page_eject = "\f"sv, .position = "720:" ESC "&a<X>h||720:<Y>V"sv,
     .reset = ESC "E"sv, .colour_type = kColourPlanes, .bits_per_byte = 8, .pins = 1, .h_dpi = 180,
     .v_dpi = 180, .family = "HP PCL colour planes"sv},
    // 58 HP PaintJet XL: HP PCL colour planes, image configured by ESC *v18W.
    {.init = ESC "*t<R>R" ESC "*v18W<Z><T>"sv, .graphics_on = ESC "*r1A"sv, .graphics_off = ESC "*rB"sv,
     .line_header = ESC "*b<W><S>"sv, .page_eject = "\f"sv, .position = "720:" ESC "&a<X>h||720:<Y>V"sv,
     .reset = ESC "E"sv, .colour_type = kColourPlanes, .bits_per_byte = 8, .pins = 1, .h_dpi = 180,
     .v_dpi = 180, .family = "HP PCL colour planes"sv},
    /*  59 HP QuietJet Plus         */ hp_inkjet_96(),            // HP raster graphics, 96 dpi
    /*  60 HP ThinkJet              */ hp_inkjet_96(),            // HP raster graphics, 96 dpi
    /*  61 IBM PC Graphics Printer  */ ibm_graphics(kEscK, 60),   // IBM Graphics Printer
    // 62 IBM Proprinter: IBM Proprinter X24.
    {.graphics_on = ESC "3\x18"sv, .graphics_off = ESC "3$"sv, .line_header = kLq180, .line_end = "\r\n"sv,
     .page_eject = "\f"sv, .position = "10:<XC>||8:" ESC "A\x08"sv, .colour_type = kColourBlack,
     .bits_per_byte = 8, .pins = 24, .h_dpi = 180, .v_dpi = 180, .family = "IBM Proprinter X24"sv},
    /*  63 IBM Quietwriter II/III   */ ibm_graphics(kEscL, 120),  // IBM Graphics Printer
    /*  64 IDS IDS-480              */ etx_graphics("\x03"sv, 84, "IDS ETX graphics"sv),   // IDS ETX graphics
    /*  65 IDS IDS-560              */ etx_graphics("\x03"sv, 84, "IDS ETX graphics"sv),   // IDS ETX graphics
    /*  66 IDS P132                 */ etx_graphics("\x03"sv, 84, "IDS ETX graphics"sv),   // IDS ETX graphics
    /*  67 IDS P80                  */ etx_graphics("\x03"sv, 84, "IDS ETX graphics"sv),   // IDS ETX graphics
    /*  68 JDL-850                  */ epson_24pin(kLq90, 90),    // Epson LQ, ESC * 38
    /*  69 Kyocera F-1000/F-1010    */ kyocera_pcl(150),          // Prescribe, then HP LaserJet emulation
    /*  70 Kyocera F-2010           */ kyocera_pcl(150),          // Prescribe, then HP LaserJet emulation
    /*  71 Kyocera F-3010           */ kyocera_pcl(300),          // Prescribe, then HP LaserJet emulation
    /*  72 LaserImage 1000          */ pcl_raster(150),           // HP LaserJet emulation
    /*  73 LaserPro Silver Express  */ pcl_raster(150),           // HP LaserJet emulation
    /*  74 MT Spirit-80             */ epson_9pin(kEscK, 60),     // Epson FX
    /*  75 Mannesmann Tally MT-290  */ epson_9pin(kEscL, 120),    // Epson FX, double density
    /*  76 NEC Pinwriter P2200      */ epson_24pin(kLq180, 180),  // NEC P-series (Epson LQ commands)
    /*  77 NEC Pinwriter P5/P6/P7   */ epson_24pin(kLq180, 180),  // NEC P-series (Epson LQ commands)
    /*  78 NEC Silentwriter LC-860+ */ pcl_raster(150),           // HP LaserJet Plus emulation
    /*  79 NLQ SC-1200              */ epson_9pin(kEscK, 60),     // Epson FX
    /*  80 NLQ SC-1500              */ epson_9pin(kEscK, 60),     // Epson FX
    /*  81 Okidata 2350/2410        */ etx_graphics("\x1C\x03"sv, 72, "Okidata Microline"sv),  // Okidata Microline
    /*  82 Okidata 2410 (IBM)       */ ibm_graphics(kEscK, 60),   // IBM Graphics Printer
    /*  83 Okidata 393/393C         */ epson_24pin(kLq180, 180),  // Epson LQ emulation
    /*  84 Okidata Laserline 6      */ pcl_raster(150),           // HP LaserJet emulation
    /*  85 Okidata ML192/ML193      */ etx_graphics("\x1C\x03"sv, 72, "Okidata Microline"sv),  // Okidata Microline
    /*  86 Okidata ML292 (IBM)      */ ibm_graphics(kEscL, 120),  // IBM Graphics Printer
    /*  87 Okidata ML84             */ etx_graphics("\x1C\x03"sv, 72, "Okidata Microline"sv),  // Okidata Microline
    // 88 Okidata ML92/ML93: Okidata Microline. The reversal works within the 7 bits.
    {.line_header = "\x1C\x03"sv, .line_end = "\x03\x0E\x03\x02"sv, .page_eject = "\f"sv,
     .colour_type = kColourBlack, .reverse_bits = 1, .double_value = 3, .bits_per_byte = 7, .pins = 7,
     .h_dpi = 72, .v_dpi = 72, .family = "Okidata Microline"sv},
    /*  89 Okidata Okimate 20 (IBM) */ ibm_graphics(kEscK, 60),   // IBM Graphics Printer
    /*  90 Olympia Laserstar 6      */ pcl_raster(150),           // HP LaserJet emulation
    /*  91 Panasonic KX-P10XX       */ epson_9pin(kEscL, 120),    // Epson FX, double density
    /*  92 Panasonic KX-P1524       */ epson_24pin(kLq180, 180),  // Epson LQ
    /*  93 Panasonic KX-P1592       */ epson_9pin(kEscL, 120),    // Epson FX, double density
    /*  94 Panasonic KX-P1595       */ epson_9pin(kEscL, 120),    // Epson FX, double density
    /*  95 Panasonic KX-P4450       */ pcl_raster(150),           // HP LaserJet emulation
    /*  96 Printronix S7024         */ ibm_graphics(kEscK, 60),   // IBM Graphics Printer emulation
    /*  97 QMS Kiss Plus            */ pcl_raster(150),           // HP LaserJet Plus emulation
    /*  98 Qume LaserTen Plus       */ pcl_raster(150),           // HP LaserJet Plus emulation
    /*  99 Ricoh PC Laser6000 - 100 */ pcl_raster(100),           // HP LaserJet emulation, 100 dpi
    /* 100 Ricoh PC Laser6000 - 300 */ pcl_raster(300),           // HP LaserJet emulation, 300 dpi
    // 101 Seikosha GP-100A: Seikosha bit image: BS enters it, seven dots a byte
    // with bit 7 set and the top dot in bit 0, its line feed advances the
    // seven dots, SI leaves it.
    {.graphics_on = "\x08"sv, .graphics_off = "\x0F"sv, .line_end = "\r\n"sv, .page_eject = "\f"sv,
     .position = "6:<YF>"sv, .colour_type = kColourBlack, .reverse_bits = 1, .or_mask = 0x80,
     .bits_per_byte = 7, .pins = 7, .h_dpi = 60, .v_dpi = 72, .family = "Seikosha bit image"sv},
    /* 102 Seikosha SP-1000A        */ epson_9pin(kEscK, 60),     // Epson FX
    /* 103 Star Micronix Delta 10   */ star_gemini(kEscL, 120),   // Star Gemini
    /* 104 Star Micronix Gemini 10x */ star_gemini(kEscK, 60),    // Star Gemini
    /* 105 Star Micronix Gemini 15x */ star_gemini(kEscK, 60),    // Star Gemini
    /* 106 Star Micronix NB-15      */ epson_24pin(kLq180, 180),  // Star NB (Epson LQ commands)
    /* 107 Star Micronix ND-15      */ epson_9pin(kEscL, 120),    // Star NX/ND (Epson FX commands)
    /* 108 Star Micronix NX-1000    */ epson_9pin(kEscStar6, 90), // Star NX/ND (Epson FX commands)
    /* 109 Star Micronix Radix 10   */ star_gemini(kEscL, 120),   // Star Gemini
    /* 110 TI 850                   */ ibm_graphics(kEscK, 60),   // IBM Graphics Printer mode
    /* 111 TI 855                   */ ibm_graphics(kEscL, 120),  // IBM Graphics Printer mode
    /* 112 TI 857                   */ ibm_graphics(kEscL, 120),  // IBM Graphics Printer mode
    /* 113 TI OmniLaser 2015        */ pcl_raster(150),           // HP LaserJet emulation
    // 114 Tandy DMP 130: Tandy bit image; the reversal works within the 7 bits,
    // bit 7 marks graphics, and a line feed advances each band.
    {.line_header = "\x12"sv, .line_end = "\r\n\x1E"sv, .colour_type = kColourBlack, .reverse_bits = 1,
     .or_mask = 0x80, .bits_per_byte = 7, .pins = 7, .h_dpi = 60, .v_dpi = 72, .family = "Tandy bit image"sv},
    /* 115 Tandy DMP 440            */ tandy_bit_image(),         // Tandy bit image
    /* 116 Tandy DMP-2100 (IBM)     */ ibm_graphics(kEscL, 120),  // IBM Graphics Printer
    /* 117 Tandy DMP-430 (IBM)      */ ibm_graphics(kEscK, 60),   // IBM Graphics Printer
    /* 118 Tandy LP-1000            */ pcl_raster(150),           // HP LaserJet emulation
    /* 119 Toshiba 1351 24-pin mode */ toshiba_24pin(),           // Toshiba 24-pin
    /* 120 Toshiba 1351 8-pin mode  */ ibm_graphics(kEscK, 60),   // IBM Graphics Printer mode (8 pins)
    // 121 Toshiba P321, P321SL/SX: Toshiba 24-pin; each band ends with CR LF
    // at a line spacing of 24 dots.
    {.graphics_on = ESC "L24"sv, .line_header = ESC ">" ESC ";<C4>"sv, .line_end = ESC "<<C>\r\n"sv,
     .page_eject = "\f"sv, .colour_type = kColourBlack, .bits_per_byte = 6, .pins = 24, .h_dpi = 180,
     .v_dpi = 180, .family = "Toshiba 24-pin"sv},
    /* 122 Toshiba P351/P351C       */ toshiba_24pin(),           // Toshiba 24-pin
    /* 123 Toshiba PageLaser 12     */ pcl_raster(150),           // HP LaserJet emulation
};

}  // namespace

const PrinterDef& printer_def(int index) {
    return kPrinterDefs[index >= 0 && index < kPrinterCount ? index : 46];
}
