#pragma once
// The record of one graphics screen, GrContext, and the graphics library's
// constants: drivers, results, fonts, write modes, line and fill styles,
// justification. The operations are graphics.h's and graphics_text.h's.
#include <cstdint>

// Drivers that the program links in, and the detection request.
constexpr int kGrDetect = 0;
constexpr int kGrCga = 1;      // the 640x200 mode of a CGA
constexpr int kGrEgaVga = 9;   // 640x350 on an EGA, 640x480 on a VGA
// Modes for an explicit driver.
constexpr int kGrCgaHi = 4;    // kGrCga: 640x200
constexpr int kGrEgaHi = 1;    // kGrEgaVga: 640x350
constexpr int kGrVgaHi = 2;    // kGrEgaVga: 640x480

// Results.
constexpr int kGrOk = 0;
constexpr int kGrNoInitGraph = -1;     // graphics mode is not open
constexpr int kGrNotDetected = -2;     // no graphics adapter
constexpr int kGrDriverNotFound = -3;  // the adapter's driver is not installed
constexpr int kGrInvalidDriver = -4;
constexpr int kGrInvalidMode = -10;
constexpr int kGrError = -11;          // a bad argument
constexpr int kGrFontNotFound = -8;    // the stroked font is not installed
constexpr int kGrInvalidFont = -13;

// Fonts.
constexpr int kGrDefaultFont = 0;      // 8x8 bitmap, CP437
constexpr int kGrTriplexFont = 1;
constexpr int kGrSmallFont = 2;
constexpr int kGrSansSerifFont = 3;
constexpr int kGrHorizontal = 0;       // the only text direction

// Write modes.
constexpr int kGrCopyPut = 0;
constexpr int kGrXorPut = 1;
// Line styles and thicknesses.
constexpr int kGrSolidLine = 0;
constexpr int kGrDottedLine = 1;
constexpr int kGrCenterLine = 2;
constexpr int kGrDashedLine = 3;
constexpr int kGrUserBitLine = 4;      // the pattern argument, bit 15 first
constexpr int kGrNormWidth = 1;
constexpr int kGrThickWidth = 3;
// Fill patterns.
constexpr int kGrEmptyFill = 0;        // colour 0 whatever the fill colour
constexpr int kGrSolidFill = 1;
// Text justification.
constexpr int kGrLeftText = 0, kGrCenterText = 1, kGrRightText = 2;   // horizontal
constexpr int kGrBottomText = 0, kGrTopText = 2;                      // vertical (centre is 1)

constexpr int kGrWidthPx = 640;
constexpr int kGrMaxHeightPx = 480;
constexpr int kGrCaptionBytes = 81;

// The text settings of a context (graphics_text.h).
struct GrTextStyle {
    int font = kGrDefaultFont;
    int size = 1;
    int horizontal = kGrLeftText, vertical = kGrTopText;
    int user_mult_x = 1, user_div_x = 1, user_mult_y = 1, user_div_y = 1;
};

// One graphics screen: its adapter and drivers, whether graphics mode is
// open, the framebuffer and every drawing setting. Power-on state as
// constructed (about 300 KB: keep it on the heap or static).
struct GrContext {
    bool active = false;
    int lines = kGrMaxHeightPx;          // lines of the open (or last) mode
    int adapter_lines = kGrMaxHeightPx;  // what detection finds; 0: none
    bool driver_installed[2] = {};       // [0] EGA/VGA, [1] CGA
    bool font_installed[4] = {};         // stroked fonts 1..3
    int result = kGrOk;
    uint32_t generation = 0;
    int color = 15, write_mode = kGrCopyPut;
    int cur_x = 0, cur_y = 0;
    unsigned line_pattern = 0xFFFF;      // 16 bits, bit 15 first along the line
    int line_thickness = kGrNormWidth;
    int fill_pattern = kGrSolidFill, fill_color = 15;
    GrTextStyle text;
    char captions[2][kGrCaptionBytes] = {};
    uint8_t pixels[kGrWidthPx * kGrMaxHeightPx] = {};
};
