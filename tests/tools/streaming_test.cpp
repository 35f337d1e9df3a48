// The batch tool's output goes out date by date (and chunk by chunk of
// places), in the order of the whole output, and a failed write stops the
// run at once: in process through the sink, and as a program in a pipe.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "places/current.h"
#include "support/tool_run.h"
#include "tools/place_output.h"
#include "tools/places_cli.h"
#include "tools/request.h"
#include "tools/sink.h"

namespace {

// A sink that records each piece handed on and fails at flush `fail_at`
// (0: never), as a closed pipe would.
struct Recording {
    // Static because flush has no object of its own to record in. All sinks made here share these
    // two members, so the pieces of one run must be read before sink() is called again.
    static std::vector<std::string> pieces;
    // Counted from 1, because flush compares it after adding its piece: 2 fails the second flush,
    // and 0 never matches a list that holds at least one piece.
    static size_t fail_at;
    static bool flush(OutputSink& sink) {
        // Recorded before the failure is decided, so the refused piece is counted too.
        pieces.push_back(sink.text);
        // Without this the next piece would repeat the text already handed on, and the joined
        // pieces would no longer equal the whole output.
        sink.text.clear();
        if (pieces.size() == fail_at) {
            sink.failed = true;
            sink.error = EPIPE;
            return false;
        }
        return true;
    }
    static OutputSink sink(size_t fail) {
        pieces.clear();
        fail_at = fail;
        OutputSink s = sink_to_string();
        s.flush = flush;
        return s;
    }
};
std::vector<std::string> Recording::pieces;
size_t Recording::fail_at = 0;

PredictRequest request(std::vector<std::string> args) {
    // The parser gets what a main function would, so the program's name has to come first.
    args.insert(args.begin(), "quillby-predict");
    std::vector<char*> argv;
    // The pointers are taken only after the insert, which may move the strings, and args outlives
    // the call that reads them.
    for (std::string& a : args) argv.push_back(a.data());
    PredictRequest req;
    std::string error;
    EXPECT_TRUE(parse_request(static_cast<int>(argv.size()), argv.data(), req, error)) << error;
    return req;
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string all;
    for (const std::string& p : pieces) all += p;
    return all;
}

TEST(Streaming, OnePlaceGoesOutDateByDateAndStopsAtTheFirstFailedWrite) {
    database_places();
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        const PredictRequest req =
            request({"--at", "4016,7653", "--date", "03-01..03-10", "--format", format, "--what", "events,labels,activity"});
        // The same request written into one string is what the pieces are measured against.
        OutputSink whole = sink_to_string();
        ASSERT_TRUE(write_place_output(req, whole));

        OutputSink sink = Recording::sink(0);
        ASSERT_TRUE(write_place_output(req, sink));
        // The range 03-01..03-10 holds ten dates.
        EXPECT_GE(Recording::pieces.size(), 10u) << "a piece for each date at least";
        // Ten dates of like size would be about a tenth of the output each, so a fifth leaves room
        // for a heading but not for several dates held back together.
        EXPECT_LT(Recording::pieces[0].size(), whole.text.size() / 5) << "the first date alone";
        EXPECT_TRUE(joined(Recording::pieces) == whole.text) << "the same output, in order";

        OutputSink failing = Recording::sink(2);
        EXPECT_FALSE(write_place_output(req, failing));
        // One piece accepted and one refused make 2; a third would mean that writing went on after
        // the failure.
        EXPECT_EQ(Recording::pieces.size(), 2u) << "nothing is tried after the failed write";
        EXPECT_EQ(failing.error, EPIPE);
    }
}

TEST(Streaming, CsvSectionsOfARangeKeepTheirOrder) {
    // Three sections over three dates: each section's block holds every
    // date's rows, as the single dates give them.
    const std::vector<std::string> what = {"--format", "csv", "--what", "activity,events,labels"};
    std::vector<std::string> args = {"--at", "4016,7653", "--date", "06-20..06-22"};
    args.insert(args.end(), what.begin(), what.end());
    const ToolRun range = run_tool(args);
    ASSERT_EQ(range.status, 0) << range.err;
    std::vector<std::string> blocks(3);
    for (const char* day : {"20", "21", "22"}) {
        std::vector<std::string> one = {"--at", "4016,7653", "--date", std::string("06-") + day};
        one.insert(one.end(), what.begin(), what.end());
        const ToolRun run = run_tool(one);
        ASSERT_EQ(run.status, 0) << run.err;
        size_t start = 0;
        for (int b = 0; b < 3; ++b) {
            // The first two sections end at a blank line: in "h\nr\n\nk" the search finds 3, so
            // end is 4, just past the last row, and the next section starts at 5. The last section
            // runs to the end of the output.
            const size_t end = b < 2 ? run.out.find("\n\n", start) + 1 : run.out.size();
            const size_t rows = run.out.find('\n', start) + 1;   // after the header
            const std::string header = run.out.substr(start, rows - start);
            // The header is taken from the first day only. A range puts a date column before
            // sections 0 and 2, while section 1, the events, has the same columns either way.
            if (blocks[b].empty()) blocks[b] = (b == 1 ? "" : "date,") + header;
            for (size_t i = rows; i < end;) {
                const size_t eol = run.out.find('\n', i);
                // The single-date rows lack the date a range gives them, so it is put in front
                // here. No --year is passed, and 1994 is the year expected then.
                blocks[b] += (b == 1 ? "" : std::string("1994-06-") + day + ",") + run.out.substr(i, eol - i + 1);
                i = eol + 1;
            }
            start = end + 1;
        }
    }
    EXPECT_TRUE(range.out == blocks[0] + "\n" + blocks[1] + "\n" + blocks[2]);
}

TEST(Streaming, AllPlacesGoOutChunkByChunkAndStopAtTheFirstFailedWrite) {
    database_places();
    // Four jobs, so that the order of the pieces is tested with several workers.
    const PredictRequest req = request({"--all-places", "--date", "06-21..06-22", "--jobs", "4"});
    OutputSink sink = Recording::sink(0);
    ASSERT_TRUE(write_all_places(sink, req));
    const size_t pieces = Recording::pieces.size();
    EXPECT_GT(pieces, 100u);
    const std::string all = joined(Recording::pieces);
    EXPECT_EQ(all.rfind("region,area,place,", 0), 0u);

    OutputSink failing = Recording::sink(3);
    EXPECT_FALSE(write_all_places(failing, req));   // returns: every worker stopped
    EXPECT_EQ(Recording::pieces.size(), 3u);
    // Searching backwards from position 0 can match only at the start. Chunks finished out of turn
    // by the workers would break this.
    EXPECT_EQ(all.rfind(joined(Recording::pieces), 0), 0u) << "what went out is the output's beginning";
}

TEST(Streaming, AClosedPipeEndsTheRunQuietly) {
    const std::string tool = "env -u TZ '" + std::string(QB_BINARY_DIR) + "/quillby-predict' ";
    // A year is asked for so that the tool still has output to write once head has taken its 100
    // bytes and gone.
    const std::string year = "--station 'Reedy Point' --date 01-01..12-31 --format csv --what events,tide,activity";
    struct Case {
        std::string args;
        const char* reader;    // what the output goes into
        int status;            // the tool's
        const char* message;   // on stderr; "" none
    };
    const Case cases[] = {
        {year, "| head -c 100 >/dev/null", 1, ""},
        {"--all-places --date 01-01..12-31", "| head -c 100 >/dev/null", 1, ""},
        {"--list-places", "| head -c 100 >/dev/null", 1, ""},
        {year, ">/dev/full", 1, "could not write the output: No space left on device"},
    };
    // The process id keeps test runs going on at the same time from overwriting each other's
    // script.
    const std::string script = testing::TempDir() + "qb_stream_" + std::to_string(getpid()) + ".sh";
    const std::string err = script + ".err";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args + " " + c.reader);
        // The tool's own status (not the reader's), then what it said.
        std::ofstream(script) << tool << c.args << " 2>'" << err << "' " << c.reader << "\n"
                              << "s=${PIPESTATUS[0]}; cat '" << err << "'; exit $s\n";
        // Named bash, because PIPESTATUS is an array that a plain sh need not have. The temporary
        // stream above is closed at the end of its statement, so the script is complete by now.
        const ToolRun run = run_command("bash '" + script + "'");
        EXPECT_EQ(run.status, c.status);
        if (*c.message) {
            EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        } else {
            // The tool's standard output went to the reader, so what is seen here is its standard
            // error, printed by cat.
            EXPECT_EQ(run.out, "");
        }
    }
    std::remove(script.c_str());
    std::remove(err.c_str());
}

}  // namespace
