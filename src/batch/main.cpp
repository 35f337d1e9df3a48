// quillby-predict: the predictions of one place and date, for scripts.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "answers/all_places.h"
#include "answers/calendar_feed.h"
#include "answers/lists.h"
#include "answers/place_output.h"
#include "answers/sink.h"
#include "batch/files.h"
#include "batch/options.h"
#include "batch/progress.h"
#include "pc/clock.h"
#include "pc/print_service.h"
#include "places/current.h"

namespace {

constexpr int kQueueListTimeoutMs = 3000;

// Status 2 is kept for arguments that were refused; a run that got past parsing and then failed
// ends with 1.
int usage_error(const std::string& message) {
    std::fprintf(stderr, "quillby-predict: %s; see --help\n", message.c_str());
    return 2;
}

// The status of a run whose output failed: 1, quietly when the reader has
// gone (a pipe into head), else with the system's reason.
int output_error(const OutputSink& sink) {
    if (sink.error != EPIPE)
        std::fprintf(stderr, "quillby-predict: could not write the output: %s\n", std::strerror(sink.error));
    return 1;
}

// Flushes first because stdio may still hold the text in its buffer, where a full disk would not
// show yet; ferror then catches a write that failed earlier even if this last flush succeeds.
bool flushed(std::FILE* out) {
    return std::fflush(out) == 0 && !std::ferror(out);
}

// The listings and the nearest station return before the clock and the place database are set up.
// Chart files come before any section, so a file that fails ends the run with no section printed.
int answer(const BatchRequest& req) {
    const Query& q = req.query;
    OutputSink sink = sink_to_fd(STDOUT_FILENO);
    if (req.mode == BatchMode::list_printers)
        return write_printer_list(sink, print_service_destinations(kQueueListTimeoutMs)) ? 0 : output_error(sink);
    if (q.ask == Ask::place_list) return write_place_list(sink) ? 0 : output_error(sink);
    if (req.mode == BatchMode::list_stations) return write_station_list(sink) ? 0 : output_error(sink);
    if (req.mode == BatchMode::list_towns) return write_town_list(sink) ? 0 : output_error(sink);
    if (q.ask == Ask::nearest_station) return write_nearest_station(q, sink) ? 0 : output_error(sink);
    clock_read_tz();
    database_places();   // built once, before any thread reads it
    if (q.all_places) {
        ProgressLine progress(STDERR_FILENO);
        const bool ok = write_all_places(sink, q, req.jobs, &progress);
        // The progress line goes to standard error, the stream output_error also writes to, so it
        // is wiped before a message can land behind it.
        progress.wipe();
        return ok ? 0 : output_error(sink);
    }
    if (q.picture || q.printer >= 0 || q.pdf || !q.print_to.empty()) {
        std::string message;
        if (!write_chart_files(req, message)) {
            if (!message.empty()) std::fprintf(stderr, "quillby-predict: %s\n", message.c_str());
            return 1;
        }
        // With a chart output and no section named, the chart is the whole answer; without a chart
        // the same empty list goes on to write_sections.
        if (q.sections.empty() && q.format != Format::ics) return 0;
    }
    if (q.format == Format::ics) {
        Problem problem;
        if (write_calendar_feed(q, sink, problem)) return 0;
        // Tells a failed write from a feed that could not be made: the first has its reason in the
        // sink, the second in problem.
        if (sink.failed) return output_error(sink);
        std::fprintf(stderr, "quillby-predict: %s\n", batch_problem_text(problem).c_str());
        return 1;
    }
    return write_sections(q, sink) ? 0 : output_error(sink);
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe is a failed write (EPIPE), which ends the run at once.
    std::signal(SIGPIPE, SIG_IGN);
    BatchRequest req;
    std::string message;
    if (!parse_batch_request(argc, argv, req, message)) return usage_error(message);
    // Help and version end here, so answer never sees these two modes.
    if (req.mode == BatchMode::help) {
        print_help(stdout);
        if (flushed(stdout)) return 0;
        std::fprintf(stderr, "quillby-predict: could not write the help: %s\n", std::strerror(errno));
        return 1;
    }
    if (req.mode == BatchMode::version) {
        std::printf("quillby-predict %s\n", QB_VERSION);
        if (flushed(stdout)) return 0;
        std::fprintf(stderr, "quillby-predict: could not write the version: %s\n", std::strerror(errno));
        return 1;
    }
    return answer(req);
}
