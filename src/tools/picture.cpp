#include "tools/picture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "chart/chart.h"
#include "picture/png.h"
#include "pc/file_replace.h"
#include "pc/graphics.h"
#include "tools/job.h"
#include "tools/output.h"
#include "tools/printout.h"

namespace {

// Lines of the screen of each kind.
constexpr int kKindLines[3] = {200, 350, 480};

// The encoder's bytes to standard output; the system's reason when they
// can't go, its errno in the int at `context`.
bool write_to_stdout(void* context, const uint8_t* bytes, size_t count, std::string* error) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = write(STDOUT_FILENO, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *static_cast<int*>(context) = n < 0 ? errno : EIO;
            *error = std::strerror(*static_cast<int*>(context));
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool option_png(PredictRequest& req, const std::string& value, std::string& error) {
    if (value.empty()) {
        error = "--png wants a file name, or - for standard output";
        return false;
    }
    req.have_png = true;
    req.png_path = value;
    return true;
}

bool png_to_stdout(const PredictRequest& req) { return req.have_png && req.png_path == "-"; }

bool check_picture_request(const PredictRequest& req, std::string& error) {
    if (!req.have_png) return true;
    if (req.all_places || req.list_places) {
        error = "--png draws the chart of one place (--at, --station or --place)";
        return false;
    }
    if (req.date_range) {
        error = "--png draws the chart of one date; give --date MM-DD";
        return false;
    }
    if (png_to_stdout(req)) {
        if (!req.sections.empty() || req.format == OutputFormat::ics) {
            error = "--png - writes the picture to standard output, where the other output goes too; "
                    "give --png FILE";
            return false;
        }
        if (isatty(STDOUT_FILENO)) {
            error = "--png - writes the picture to standard output, which is a terminal; "
                    "redirect it to a file or a pipe";
            return false;
        }
    }
    if (req.have_png && req.have_print && !png_to_stdout(req) &&
        file_replace_same_target(req.png_path.c_str(), req.out_path.c_str())) {
        error = "--png and --out name the same file, " + quoted(req.png_path) + "; give each its own";
        return false;
    }
    return true;
}

bool draw_request_chart(const PredictRequest& req, GrContext& gc, std::string& error) {
    const Target target = request_target(req);
    ChartRequest chart = {};
    chart.site = target.site;
    chart.date = req.dates.front();
    place_title(target, chart.place_title);
    chart.tide_mode = target_geometry(req, target).tide_mode;

    gr_select_adapter_lines(gc, kKindLines[req.have_kind ? req.screen_kind : 2]);
    const ChartResult drawn = draw_chart_picture(gc, chart);
    if (drawn.exit_code == 0) return true;
    // The program's one-line message, without its leading blank and newline.
    const std::string& m = drawn.message;
    const size_t first = m.find_first_not_of(' '), last = m.find_last_not_of('\n');
    error = first == std::string::npos || last < first ? "the chart could not be drawn"
                                                       : m.substr(first, last - first + 1);
    return false;
}

bool write_chart_files(const PredictRequest& req, std::string& error) {
    // Each file is tried before either is written (opened for its replacement
    // and dropped), so that one that can't be written leaves the other too.
    for (const std::string* path : {req.have_png && !png_to_stdout(req) ? &req.png_path : nullptr,
                                    req.have_print ? &req.out_path : nullptr}) {
        if (!path) continue;
        FileFailure failure;
        const ReplaceHandle h = file_replace_open(path->c_str(), &failure);
        if (h < 0) {
            error = file_failure_text(*path, failure);
            return false;
        }
        file_replace_abort(h);
    }
    // A context of the picture's own: nothing of the PC's screen is touched.
    const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
    if (!draw_request_chart(req, *gc, error)) return false;
    if (png_to_stdout(req)) {
        std::string reason;
        int write_error = 0;
        const bool ok = png_encode(gr_pixels(*gc), gr_max_x(*gc) + 1, gr_max_y(*gc) + 1, write_to_stdout,
                                            &write_error, &reason);
        // Quietly when the reader has gone, as for the sections' output.
        if (!ok) error = write_error == EPIPE ? "" : "can't write the picture to standard output: " + reason;
        return ok;
    }
    return (!req.have_png || png_save_screen(*gc, req.png_path.c_str(), &error)) &&
           (!req.have_print || print_chart_file(req, *gc, error));
}
