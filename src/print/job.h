#pragma once
// One print job: what it prints (the screen), on what (the printer's
// definition and output) and how far it has got. The caller holds it, so jobs
// can run side by side; the prn_ operations of engine.h set it up and run it.
#include <cstdint>
#include <string>

#include "pc/ports.h"
#include "print/printer_defs.h"

// The pixels of a graphics screen: colour indexes 0..15, row by row.
struct PrnScreen {
    int16_t width;            // pixels a row
    int16_t height;           // rows
    int32_t stride;           // bytes from one row to the next
    const uint8_t* pixels;
};

constexpr int32_t kPrnSmallBufferBytes = 64;

// Error word values.
constexpr uint16_t kPrnErrPort = 0x03;         // prn_port_status for a port outside 0..2
constexpr uint16_t kPrnErrNoRenderer = 0x06;   // no renderer, or no memory for the column map
constexpr uint16_t kPrnErrOpen = 0x0F;         // the output can't be opened
constexpr uint16_t kPrnErrFormat = 0x201;      // a placeholder with an unknown format
constexpr uint16_t kPrnErrShortWrite = 0x204;  // the output took fewer bytes than sent

struct PrnJob {
    // Set up by the prn_select_ and prn_set_ operations.
    const PrinterDef* def = nullptr;
    char output_name[10] = {};
    const char* output_path = nullptr;   // a file named by its path instead (the caller's), or null
    std::string* output_bytes = nullptr; // the job's bytes appended here instead (the caller's), or null
    PrnScreen screen = {};
    int16_t max_x = 0, max_y = 0;        // of the screen
    int screen_planes = 1;               // from the screen's BIOS mode
    bool eject_option = false, reset_option = false;   // kept from one job to the next
    uint8_t ink[16] = {};                // 1: the colour prints as ink
    // The job as it runs.
    bool page_eject = false;
    bool reset = false;
    uint8_t pattern[16][8] = {};         // dot pattern of each colour: FFh ink, 00h paper
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t rows = 0;                    // printer dots down the paper
    int32_t cols = 0;                    // printer dots across
    int32_t scale_x = 0, scale_y = 0;    // thousandths of a printer dot per pixel
    int32_t line_dots = 0;               // C: dots of a graphics line
    int32_t line_bytes = 0;              // W: data bytes of a graphics line
    int32_t x_offset = 0, y_offset = 0;  // X and Y worked out by the position template
    int planes = 1;                      // colour planes (U), 1 unless a template sets it
    int plane = 1;                       // plane being sent, 1..planes
    // Output.
    PortHandle handle = -1;
    uint8_t* buffer = nullptr;
    int32_t buffer_size = 0;
    int32_t fill = 0;
    uint8_t small_buffer[kPrnSmallBufferBytes] = {};   // when the heap has no room for the big one
    uint16_t error = 0;
};
