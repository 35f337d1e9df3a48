#include "batch/files.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <tuple>

#include "answers/formats.h"
#include "answers/picture.h"
#include "answers/print_job.h"
#include "answers/sink.h"
#include "pc/file_replace.h"
#include "pc/message_text.h"
#include "pc/ports.h"
#include "picture/png.h"
#include "print/engine.h"

namespace {

bool png_to_stdout(const BatchRequest& req) { return req.query.picture && req.png_path == "-"; }

// Prints the chart drawn on `gc` into req.out_path. False with a one-line
// reason; the file is then left as it was.
bool print_chart_file(const BatchRequest& req, const GrContext& gc, std::string& message) {
    const int printer = req.query.printer;
    PrnJob job;
    if (print_chart_to_file(job, static_cast<int16_t>(printer), req.out_path.c_str(), prn_graphics_screen(gc)))
        return true;
    const uint16_t code = prn_error(job);
    const FileFailure& failure = port_file_failure();
    if ((code == kPrnErrOpen || code == kPrnErrShortWrite) && !failure.reason.empty())
        message = file_failure_text(req.out_path, failure);
    else
        message = print_failure_text(printer, code) + "; " + message_escape(req.out_path) + " is left as it was";
    return false;
}

}  // namespace

bool check_chart_files(const BatchRequest& req, std::string& message) {
    const Query& q = req.query;
    if (q.ask == Ask::prediction && png_to_stdout(req)) {
        if (!q.sections.empty() || q.format == Format::ics) {
            message = "--png - writes the picture to standard output, where the other output goes too; "
                      "give --png FILE";
            return false;
        }
        if (isatty(STDOUT_FILENO)) {
            message = "--png - writes the picture to standard output, which is a terminal; "
                      "redirect it to a file or a pipe";
            return false;
        }
    }
    const bool print = q.given.has(Field::print), out = q.given.has(Field::out);
    if (q.ask == Ask::prediction && q.picture && print && !png_to_stdout(req) &&
        file_replace_same_target(req.png_path.c_str(), req.out_path.c_str())) {
        message = "--png and --out name the same file, " + quoted(req.png_path) + "; give each its own";
        return false;
    }
    // The PDF has a file of its own too.
    for (const auto& [given, other, path] : {std::tuple{q.picture && !png_to_stdout(req), "--png", &req.png_path},
                                             std::tuple{print, "--out", &req.out_path}}) {
        if (q.ask == Ask::prediction && q.pdf && given &&
            file_replace_same_target(req.pdf_path.c_str(), path->c_str())) {
            message = std::string("--pdf and ") + other + " name the same file, " + quoted(req.pdf_path) +
                      "; give each its own";
            return false;
        }
    }
    if (print != out) {
        message = print ? "--print needs --out FILE, the file the printer's bytes go to"
                        : "--out names the file of --print MODEL";
        return false;
    }
    return true;
}

bool write_chart_files(const BatchRequest& req, std::string& message) {
    const bool print = req.query.printer >= 0;
    // Each file is tried before either is written (opened for its replacement
    // and dropped), so that one that can't be written leaves the other too.
    for (const std::string* path : {req.query.picture && !png_to_stdout(req) ? &req.png_path : nullptr,
                                    print ? &req.out_path : nullptr, req.query.pdf ? &req.pdf_path : nullptr}) {
        if (!path) continue;
        FileFailure failure;
        const ReplaceHandle h = file_replace_open(path->c_str(), &failure);
        if (h < 0) {
            message = file_failure_text(*path, failure);
            return false;
        }
        file_replace_abort(h);
    }
    // A context of the picture's own: nothing of the PC's screen is touched.
    const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
    Problem problem;
    if (!draw_query_chart(req.query, *gc, problem)) {
        message = problem.text;   // the chart's own message, of no option
        return false;
    }
    if (png_to_stdout(req)) {
        OutputSink sink = sink_to_fd(STDOUT_FILENO);
        if (!write_png(*gc, sink, problem)) {
            // Quietly when the reader has gone, as for the sections' output.
            message = sink.error == EPIPE ? "" : "can't write the picture to standard output: " + problem.text;
            return false;
        }
    } else if (req.query.picture && !png_save_screen(*gc, req.png_path.c_str(), &message)) {
        return false;
    }
    return (!print || print_chart_file(req, *gc, message)) &&
           (!req.query.pdf || write_pdf_file(req.query, *gc, req.pdf_path, message)) &&
           (req.query.print_to.empty() || send_chart_page(req.query, *gc, message));
}
