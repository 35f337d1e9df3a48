// The screen-print engine: job set-up, the 4:3 scaling, the column map, the
// band renderer of dot-matrix heads and the raster renderer of page and
// ink-jet printers.
#include "print/engine.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "pc/graphics.h"
#include "pc/ports.h"
#include "print/output.h"
#include "print/templates.h"

namespace {

constexpr int32_t kBufferBytes = 1024;

// Ink of each colour on the seven-ink printers; 7 is paper.
constexpr uint8_t kColourInk[16] = {7, 3, 6, 2, 5, 1, 4, 7, 0, 3, 6, 2, 5, 1, 4, 7};

int32_t round_div(int64_t num, int64_t den) { return static_cast<int32_t>((2 * num + den) / (2 * den)); }

// Closes the job's port or file (`keep` false: an earlier file stays as it
// was); nothing to close for a job into memory. False when the file could not
// be put in place.
bool close_output(PrnJob& j, bool keep) {
    const bool ok = j.output_bytes || port_close(j.handle, keep);
    j.handle = -1;
    return ok;
}

// Colour 0..15 of a screen pixel.
uint8_t pixel(const PrnJob& j, int x, int y) {
    const PrnScreen& s = j.screen;
    return static_cast<uint8_t>(s.pixels[static_cast<size_t>(y) * s.stride + x] & 0x0F);
}

// Screen column shown by printer dot d down the paper; -1 for none.
int screen_column(const PrnJob& j, int32_t d) {
    if (d < 0) return -1;
    return std::min<int>(round_div(static_cast<int64_t>(d) * 1000, j.scale_x) + j.x0, j.x1);
}

// The column map: one byte per run of printer columns that show the same
// screen row, the run's length in the low nibble and its step down from the
// previous run's row in the high nibble; a zero word ends it. Runs longer
// than 15 columns continue in further bytes with step 0, and steps above 15
// rows go in bytes that carry no columns.
std::vector<uint8_t> build_column_map(const PrnJob& j, bool* ok) {
    std::vector<uint8_t> map;
    *ok = true;
    try {
        map.reserve(static_cast<size_t>(j.cols) + 2);
        auto emit = [&map](int step, int count) {
            for (; step > 15; step -= 15) map.push_back(0xF0);
            for (; count > 15; count -= 15, step = 0) map.push_back(static_cast<uint8_t>(step << 4 | 15));
            map.push_back(static_cast<uint8_t>(step << 4 | count));
        };
        int row = j.y0, count = 0, step = 0;
        for (int32_t c = 0; c < j.cols; ++c) {
            const int y = std::min<int>(round_div(static_cast<int64_t>(c) * 1000, j.scale_y) + j.y0, j.y1);
            if (count > 0 && y != row) {
                emit(step, count);
                step = y - row;
                count = 0;
            }
            row = y;
            ++count;
        }
        if (count > 0) emit(step, count);
        map.push_back(0);
        map.push_back(0);
    } catch (const std::bad_alloc&) {
        *ok = false;
    }
    return map;
}

// Walks the column map one printer column at a time.
struct MapCursor {
    const uint8_t* next;
    int row;
    int left;   // columns still to come in the current run
    // Moves to the next column; true when it starts a new run.
    bool advance() {
        if (left > 0) {
            --left;
            return false;
        }
        do {
            row += *next >> 4;
            left = *next & 15;
            ++next;
        } while (left == 0 && (next[-1] != 0 || next[0] != 0));
        --left;
        return true;
    }
};

void band_renderer(PrnJob& j, const std::vector<uint8_t>& map) {
    const PrinterDef& d = *j.def;
    const int pins = d.pins;
    const int bpb = d.bits_per_byte;
    const uint8_t m0 = static_cast<uint8_t>(1u << (bpb - 1));
    const bool inks = d.colour_type == kColourInks;
    std::vector<int> pin_x(static_cast<size_t>(pins));
    std::vector<uint8_t> pin_colour(static_cast<size_t>(pins));

    for (int32_t band = 0; band < j.rows && j.error == 0; band += pins) {
        for (int p = 0; p < pins; ++p) pin_x[p] = screen_column(j, j.rows - 1 - (band + p));
        const int passes = inks ? 7 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            if (inks) {
                prn_out_byte(j, 0x1B);
                prn_out_byte(j, 'r');
                prn_out_byte(j, static_cast<uint8_t>(pass));
            }
            prn_send_template(j, d.line_header);
            MapCursor cursor{map.data(), j.y0, 0};
            uint8_t mask = m0;
            for (int32_t c = 0; c < j.cols; ++c) {
                if (cursor.advance()) {
                    int last_x = -2;
                    uint8_t last_colour = 0;
                    for (int p = 0; p < pins; ++p) {
                        if (pin_x[p] != last_x && pin_x[p] >= 0) {
                            last_x = pin_x[p];
                            last_colour = pixel(j, last_x, cursor.row);
                        }
                        pin_colour[p] = last_colour;
                    }
                }
                unsigned byte = 0;
                int bits = 0;
                for (int p = 0; p < pins; ++p) {
                    bool dot = false;
                    if (pin_x[p] >= 0) {
                        const uint8_t colour = pin_colour[p];
                        dot = inks ? kColourInk[colour] == pass : (j.pattern[colour][(band + p) & 7] & mask) != 0;
                    }
                    byte = byte << 1 | (dot ? 1u : 0u);
                    if (++bits == bpb) {
                        prn_out_data(j, static_cast<uint8_t>(byte));
                        byte = 0;
                        bits = 0;
                    }
                }
                if (bits > 0) prn_out_data(j, static_cast<uint8_t>(byte << (bpb - bits)));
                mask = mask == 1 ? m0 : static_cast<uint8_t>(mask >> 1);
            }
            if (inks) prn_out_byte(j, 0x0D);
        }
        prn_send_template(j, d.line_end);
    }
}

void send_raster_row(PrnJob& j, std::vector<std::vector<uint8_t>>& buffers, int single_buffer) {
    const PrinterDef& d = *j.def;
    for (int i = 0; i < j.planes && j.error == 0; ++i) {
        j.plane = i + 1;
        prn_send_template(j, d.line_header);
        const std::vector<uint8_t>& b = buffers[j.planes == 1 ? single_buffer : i];
        for (int32_t k = 0; k < j.line_bytes; ++k) prn_out_data(j, b[k]);
        prn_send_template(j, d.line_end);
    }
}

void raster_renderer(PrnJob& j, const std::vector<uint8_t>& map) {
    const int planes = std::max(1, j.planes);
    j.planes = planes;
    std::vector<std::vector<uint8_t>> buffers(static_cast<size_t>(std::max(2, planes)),
                                              std::vector<uint8_t>(static_cast<size_t>(j.line_bytes) + 4));
    int last_x = -1;
    bool last_fresh = false;
    for (int32_t r = 0; r < j.rows && j.error == 0; ++r) {
        const int x = screen_column(j, j.rows - 1 - r);
        if (x == last_x && last_fresh) {
            send_raster_row(j, buffers, 1);
            last_fresh = false;
            continue;
        }
        for (auto& b : buffers) std::fill(b.begin(), b.end(), 0);
        MapCursor cursor{map.data(), j.y0, 0};
        uint8_t colour = 0;
        for (int32_t c = 0; c < j.cols; ++c) {
            if (cursor.advance()) colour = pixel(j, x, cursor.row);
            const uint8_t mask = static_cast<uint8_t>(0x80 >> (c & 7));
            const size_t at = static_cast<size_t>(c >> 3);
            if (planes == 1) {
                if (j.pattern[colour][r & 7] & mask) buffers[0][at] |= mask;
                if (j.pattern[colour][(r + 1) & 7] & mask) buffers[1][at] |= mask;
            } else {
                for (int i = 0; i < planes; ++i)
                    if (colour & (1 << i)) buffers[i][at] |= mask;
            }
        }
        send_raster_row(j, buffers, 0);
        last_x = x;
        last_fresh = true;
    }
}

// Opens the job's output (bytes, a file or a port) once its printer is known
// to have a renderer. False with the job's error set.
bool open_job_output(PrnJob& j) {
    const PrinterDef& d = *j.def;
    j.handle = j.output_bytes ? -1 : j.output_path ? port_open_file(j.output_path) : port_open(j.output_name);
    if (j.handle < 0 && !j.output_bytes) {
        j.error = kPrnErrOpen;
        return false;
    }
    const bool raster = d.pins == 1;
    if (d.init.substr(0, 2) == "PJ" || (raster && d.bits_per_byte != 8) || d.pins == 0 || d.bits_per_byte == 0 ||
        d.bits_per_byte > 8) {
        j.error = kPrnErrNoRenderer;
        close_output(j, false);
        return false;
    }
    return true;
}

// The area of the screen the job prints, clamped to it, and the dots it
// takes on paper: `width` and `height` in hundredths of an inch (0: from
// the other by the screen's 4:3), turned a quarter.
void set_job_geometry(PrnJob& j, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int32_t width, int32_t height) {
    const PrinterDef& d = *j.def;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    const int16_t max_x = j.max_x, max_y = j.max_y;
    j.x0 = std::clamp<int16_t>(x0, 0, max_x);
    j.x1 = std::clamp<int16_t>(x1, 0, max_x);
    j.y0 = std::clamp<int16_t>(y0, 0, max_y);
    j.y1 = std::clamp<int16_t>(y1, 0, max_y);
    // The screen counts as 4 units wide and 3 high, whatever its pixels.
    const int64_t w = j.x1 - j.x0 + 1, h = j.y1 - j.y0 + 1;
    const int64_t a = static_cast<int64_t>(max_y + 1) * 4 * w;
    const int64_t b = static_cast<int64_t>(max_x + 1) * 3 * h;
    if (height == 0) height = static_cast<int32_t>(width * b / a);
    if (width == 0) width = static_cast<int32_t>(height * a / b);
    // Turned a quarter: the width runs down the paper.
    j.rows = round_div(static_cast<int64_t>(width) * d.v_dpi, 100);
    j.cols = round_div(static_cast<int64_t>(height) * d.h_dpi, 100);
    j.scale_x = std::max(1, round_div(static_cast<int64_t>(j.rows) * 1000, w));
    j.scale_y = std::max(1, round_div(static_cast<int64_t>(j.cols) * 1000, h));
    j.line_dots = j.cols;
    j.line_bytes = d.pins == 1 ? (j.cols - 1 + 8) / 8 : round_div(static_cast<int64_t>(j.cols) * d.pins, d.bits_per_byte);
}

// The printer's commands and the picture: set-up, position, graphics, the
// rows, then page eject, finish and reset as the definition has them.
void send_job(PrnJob& j, const std::vector<uint8_t>& map, int32_t x_offset, int32_t y_offset) {
    const PrinterDef& d = *j.def;
    prn_send_template(j, d.init);
    prn_send_position(j, d.position, x_offset, y_offset);
    prn_send_template(j, d.graphics_on);
    for (int c = 0; c < 16; ++c) std::memset(j.pattern[c], j.ink[c] ? 0xFF : 0x00, 8);
    if (j.rows > 0 && j.cols > 0) {
        if (d.pins == 1)
            raster_renderer(j, map);
        else
            band_renderer(j, map);
    }
    prn_send_template(j, d.graphics_off);
    if (j.page_eject) prn_send_template(j, d.page_eject);
    const bool finish_marked = d.finish.size() >= 2 && (static_cast<uint8_t>(d.finish[0]) == 0xD1 ||
                                                        static_cast<uint8_t>(d.finish[0]) == 0xD2) &&
                               d.finish[1] == '|';
    if (!finish_marked) prn_send_template(j, d.finish);
    if (j.reset) prn_send_template(j, d.reset);
}

}  // namespace

void prn_select_printer(PrnJob& j, const PrinterDef& def, const char* output_name) {
    j.def = &def;
    std::memset(j.output_name, 0, sizeof j.output_name);
    if (output_name) std::strncpy(j.output_name, output_name, sizeof j.output_name - 1);
    j.output_path = nullptr;
    j.output_bytes = nullptr;
    j.x_offset = j.y_offset = 0;
    j.error = 0;
}

void prn_select_output_file(PrnJob& job, const char* path) { job.output_path = path; }

void prn_select_output_bytes(PrnJob& job, std::string* bytes) { job.output_bytes = bytes; }

int prn_bios_mode_for(int16_t width, int16_t height) {
    (void)width;
    if (height <= 200) return 0x06;
    if (height <= 350) return 0x10;
    return 0x12;
}

void prn_set_screen_mode(PrnJob& job, int bios_mode, const PrnScreen& screen) {
    job.screen = screen;
    job.max_x = static_cast<int16_t>(screen.width - 1);
    job.max_y = static_cast<int16_t>(screen.height - 1);
    int planes = 1;
    if ((bios_mode >= 4 && bios_mode <= 6) || bios_mode == 8 || bios_mode == 9) planes = 2;
    if ((bios_mode >= 0x0A && bios_mode <= 0x10) || bios_mode == 0x12) planes = 4;
    job.screen_planes = planes;
}

void prn_set_options(PrnJob& job, bool page_eject, bool reset) {
    job.eject_option = page_eject;
    job.reset_option = reset;
}

void prn_set_colour_map(PrnJob& job, const uint8_t ink[16]) { std::memcpy(job.ink, ink, sizeof job.ink); }

int prn_print_area(PrnJob& j, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int32_t width, int32_t height,
                   int32_t x_offset, int32_t y_offset) {
    if (!j.def) return 0;
    j.planes = 1;
    j.plane = 1;
    j.page_eject = j.eject_option;
    j.reset = j.reset_option;
    j.fill = 0;
    if (!open_job_output(j)) return 0;
    set_job_geometry(j, x0, y0, x1, y1, width, height);
    bool map_ok = false;
    const std::vector<uint8_t> map = build_column_map(j, &map_ok);
    if (!map_ok) {
        j.error = kPrnErrNoRenderer;
        close_output(j, false);
        return 0;
    }
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kBufferBytes]);
    j.buffer = buffer ? buffer.get() : j.small_buffer;
    j.buffer_size = buffer ? kBufferBytes : kPrnSmallBufferBytes;
    std::memset(j.buffer, 0, static_cast<size_t>(j.buffer_size));
    j.fill = 0;
    send_job(j, map, x_offset, y_offset);
    prn_out_flush(j);
    j.buffer = nullptr;
    j.buffer_size = 0;
    if (!close_output(j, j.error == 0) && j.error == 0) j.error = kPrnErrShortWrite;
    return j.error == 0 ? 1 : 0;
}

int prn_port_status(PrnJob& job, int port) {
    if (port < 0 || port > 2) {
        job.error = kPrnErrPort;
        return 0;
    }
    return port_printer_status(port) + 0x100;
}

uint16_t prn_error(const PrnJob& job) { return job.error; }
int32_t prn_rows(const PrnJob& job) { return job.rows; }
int32_t prn_cols(const PrnJob& job) { return job.cols; }

PrnScreen prn_graphics_screen(const GrContext& gc) {
    return {static_cast<int16_t>(gr_max_x(gc) + 1), static_cast<int16_t>(gr_max_y(gc) + 1), kGrWidthPx, gr_pixels(gc)};
}

namespace {

// The chart's job on `printer_index` into `bytes`, or when that is null to
// the file at `path`, or when that is null too to `port_name`.
int chart_job(PrnJob& job, int16_t printer_index, const char* port_name, const char* path, std::string* bytes,
              const PrnScreen& screen) {
    prn_set_screen_mode(job, prn_bios_mode_for(screen.width, screen.height), screen);
    prn_select_printer(job, printer_def(printer_index), port_name);
    prn_select_output_file(job, path);
    prn_select_output_bytes(job, bytes);
    prn_set_options(job, true, true);
    uint8_t ink[16];
    for (int c = 0; c < 16; ++c) ink[c] = c >= 8 ? 1 : 0;
    prn_set_colour_map(job, ink);
    const int result = prn_print_area(job, 0, 0, job.max_x, job.max_y, 800, 0, 100, 100);
    prn_select_output_file(job, nullptr);
    prn_select_output_bytes(job, nullptr);
    return result;
}

}  // namespace

int print_chart(PrnJob& job, int16_t printer_index, const char* port_name, const PrnScreen& screen) {
    return chart_job(job, printer_index, port_name, nullptr, nullptr, screen);
}

int print_chart_to_file(PrnJob& job, int16_t printer_index, const char* path, const PrnScreen& screen) {
    return chart_job(job, printer_index, "", path, nullptr, screen);
}

int print_chart_to_bytes(PrnJob& job, int16_t printer_index, const PrnScreen& screen, std::string& bytes) {
    bytes.clear();
    const int result = chart_job(job, printer_index, "", nullptr, &bytes, screen);
    if (!result) bytes.clear();
    return result;
}
