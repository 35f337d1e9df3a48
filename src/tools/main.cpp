// quillby-predict: the predictions of one place and date, for scripts.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "pc/clock.h"
#include "tools/calendar_feed.h"
#include "tools/job.h"
#include "tools/output.h"
#include "tools/picture.h"
#include "tools/place_output.h"
#include "tools/printout.h"
#include "tools/places_cli.h"
#include "tools/request.h"
#include "tools/sink.h"
#include "tools/station.h"

namespace {

int usage_error(const std::string& error) {
    std::fprintf(stderr, "quillby-predict: %s; see --help\n", error.c_str());
    return 2;
}

// The status of a run whose output failed: 1, quietly when the reader has
// gone (a pipe into head), else with the system's reason.
int output_error(const OutputSink& sink) {
    if (sink.error != EPIPE)
        std::fprintf(stderr, "quillby-predict: could not write the output: %s\n", std::strerror(sink.error));
    return 1;
}

// The same for output written through stdio (errno tells).
int stream_error() {
    OutputSink failed{};
    failed.error = errno;
    return output_error(failed);
}

bool flushed(std::FILE* out) {
    return std::fflush(out) == 0 && !std::ferror(out);
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe is a failed write (EPIPE), which ends the run at once.
    std::signal(SIGPIPE, SIG_IGN);
    PredictRequest req;
    std::string error;
    if (!parse_request(argc, argv, req, error)) return usage_error(error);
    if (req.help) {
        print_help(stdout);
        if (flushed(stdout)) return 0;
        std::fprintf(stderr, "quillby-predict: could not write the help: %s\n", std::strerror(errno));
        return 1;
    }
    if (req.version) {
        std::printf("quillby-predict %s\n", QB_VERSION);
        if (flushed(stdout)) return 0;
        std::fprintf(stderr, "quillby-predict: could not write the version: %s\n", std::strerror(errno));
        return 1;
    }
    OutputSink sink = sink_to_fd(STDOUT_FILENO);
    if (req.list_printers) return write_printer_list(sink) ? 0 : output_error(sink);
    if (req.list_places) return write_place_list(sink) ? 0 : output_error(sink);
    if (req.list_stations) return write_station_list(stdout) ? 0 : stream_error();
    if (req.nearest_station) return write_nearest_station(stdout, req) ? 0 : stream_error();
    clock_read_tz();
    database_places();   // built once, before any thread reads it
    if (req.all_places) return write_all_places(sink, req) ? 0 : output_error(sink);
    if (req.have_png || req.have_print) {
        if (!write_chart_files(req, error)) {
            if (!error.empty()) std::fprintf(stderr, "quillby-predict: %s\n", error.c_str());
            return 1;
        }
        if (req.sections.empty() && req.format != OutputFormat::ics) return 0;
    }
    if (req.format == OutputFormat::ics) {
        const Target target = request_target(req);
        std::string feed;
        if (!write_calendar_feed(feed, target, target_geometry(req, target), req.dates, error)) {
            std::fprintf(stderr, "quillby-predict: %s\n", error.c_str());
            return 1;
        }
        sink.text = std::move(feed);
        return sink_flush(sink) ? 0 : output_error(sink);
    }
    return write_place_output(req, sink) ? 0 : output_error(sink);
}
