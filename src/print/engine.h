#pragma once
// The screen-print engine: scales an area of the graphics screen to a size in
// inches on the printer's dot grid, turns it a quarter (the screen's x axis
// runs down the paper) and sends it in the printer's command language through
// a buffered output to a port or the date file.
#include <cstdint>

#include "pc/graphics.h"
#include "print/job.h"
#include "print/printer_defs.h"

// The pixels of a graphics context as drawn (the chart's screen or picture).
PrnScreen prn_graphics_screen(const GrContext& gc);

// The chart's print job: the whole screen of `screen`, 8.00 inches down the
// paper, one inch from the left and the top, colours 8..15 as ink, with page
// eject and reset, on model `printer_index` to `port_name`, run in `job`.
// 1 on success, 0 when anything failed (see prn_error).
int print_chart(PrnJob& job, int16_t printer_index, const char* port_name, const PrnScreen& screen);

// The same job into a file named by its path (the batch tool's output)
// instead of a port or the date file; an earlier file there is replaced only
// when the whole job was written.
int print_chart_to_file(PrnJob& job, int16_t printer_index, const char* path, const PrnScreen& screen);
// The same job into `bytes` (replacing what it held; empty when the job failed).
int print_chart_to_bytes(PrnJob& job, int16_t printer_index, const PrnScreen& screen, std::string& bytes);

// Takes the printer's definition, copies the output name (at most 9
// characters), clears the offsets and the error word.
void prn_select_printer(PrnJob& job, const PrinterDef& def, const char* output_name);
// Sends the next job to the file at `path` (kept by the caller until the job
// is done) instead of the output name; prn_select_printer clears it.
void prn_select_output_file(PrnJob& job, const char* path);
// Appends the next job's bytes to `bytes` (kept by the caller until the job is
// done) instead of sending them; prn_select_printer clears it.
void prn_select_output_bytes(PrnJob& job, std::string* bytes);
// The screen to print and its BIOS video mode, which gives the plane count of
// colour-plane printers (1 for modes 0..3 and 7, 2 for 4..6, 8 and 9, 4 for
// 0Ah..10h and 12h, 1 for 11h).
void prn_set_screen_mode(PrnJob& job, int bios_mode, const PrnScreen& screen);
// The BIOS mode of the chart's screen of that size (12h, 10h or 6).
int prn_bios_mode_for(int16_t width, int16_t height);
void prn_set_options(PrnJob& job, bool page_eject, bool reset);
// 1: the colour prints as ink, 0: as paper.
void prn_set_colour_map(PrnJob& job, const uint8_t ink[16]);
// Prints the area (x0, y0)..(x1, y1) at `width` x `height` hundredths of an
// inch (0 for one of them: worked out from the other by the screen's 4:3
// shape), offset from the paper's edges. 1 on success, else 0.
int prn_print_area(PrnJob& job, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int32_t width, int32_t height,
                   int32_t x_offset, int32_t y_offset);
// The BIOS status of parallel port 0..2 plus 100h; 0 and error 03h (in the
// job's error word) for any other port.
int prn_port_status(PrnJob& job, int port);
// The error word of the job, 0 when all went well.
uint16_t prn_error(const PrnJob& job);

// The geometry of the job: printer rows down the paper and dots across.
int32_t prn_rows(const PrnJob& job);
int32_t prn_cols(const PrnJob& job);
