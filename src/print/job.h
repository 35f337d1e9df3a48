#pragma once
// The state of one print job, shared by the engine, its output and the
// template language (files of print/ only).
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/ports.h"
#include "print/engine.h"

struct PrnJob {
    const PrinterDef* def;
    char output_name[10];
    const char* output_path;      // a file named by its path instead (the caller's), or null
    std::string* output_bytes;    // the job's bytes appended here instead (the caller's), or null
    bool page_eject;
    bool reset;
    uint8_t pattern[16][8];       // dot pattern of each colour: FFh ink, 00h paper
    int16_t x0, y0, x1, y1;
    int32_t rows;                 // printer dots down the paper
    int32_t cols;                 // printer dots across
    int32_t scale_x, scale_y;     // thousandths of a printer dot per pixel
    int32_t line_dots;            // C: dots of a graphics line
    int32_t line_bytes;           // W: data bytes of a graphics line
    int32_t x_offset, y_offset;   // X and Y worked out by the position template
    int planes;                   // colour planes (U), 1 unless a template sets it
    int plane;                    // plane being sent, 1..planes
    // Output.
    PortHandle handle;
    uint8_t* buffer;
    int32_t buffer_size;
    int32_t fill;
    uint16_t error;
};

extern PrnJob prn_job;

// The screen being printed and its plane count.
struct PrnScreenState {
    PrnScreen screen;
    int16_t max_x, max_y;
    int planes;
};
extern PrnScreenState prn_screen;

// Output (output.cpp). A command byte goes out as it is; a graphics data byte
// through the definition's transforms.
void prn_out_byte(uint8_t b);
void prn_out_data(uint8_t b);
void prn_out_flush();

// Template language (templates.cpp).
void prn_send_template(std::string_view tmpl);
void prn_send_position(std::string_view tmpl, int32_t x_hundredths, int32_t y_hundredths);
