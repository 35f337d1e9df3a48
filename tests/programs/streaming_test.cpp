// The batch tool's output goes out as it is computed: the sections of a
// range keep their order, and a reader that has gone ends the run at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/tool_run.h"

namespace {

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
            const size_t end = b < 2 ? run.out.find("\n\n", start) + 1 : run.out.size();
            const size_t rows = run.out.find('\n', start) + 1;   // after the header
            const std::string header = run.out.substr(start, rows - start);
            if (blocks[b].empty()) blocks[b] = (b == 1 ? "" : "date,") + header;
            for (size_t i = rows; i < end;) {
                const size_t eol = run.out.find('\n', i);
                blocks[b] += (b == 1 ? "" : std::string("1994-06-") + day + ",") + run.out.substr(i, eol - i + 1);
                i = eol + 1;
            }
            start = end + 1;
        }
    }
    EXPECT_TRUE(range.out == blocks[0] + "\n" + blocks[1] + "\n" + blocks[2]);
}

TEST(Streaming, AClosedPipeEndsTheRunQuietly) {
    const std::string tool = "env -u TZ '" + std::string(QB_BINARY_DIR) + "/quillby-predict' ";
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
    const std::string script = testing::TempDir() + "qb_stream_" + std::to_string(getpid()) + ".sh";
    const std::string err = script + ".err";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args + " " + c.reader);
        // The tool's own status (not the reader's), then what it said.
        std::ofstream(script) << tool << c.args << " 2>'" << err << "' " << c.reader << "\n"
                              << "s=${PIPESTATUS[0]}; cat '" << err << "'; exit $s\n";
        const ToolRun run = run_command("bash '" + script + "'");
        EXPECT_EQ(run.status, c.status);
        if (*c.message) {
            EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        } else {
            EXPECT_EQ(run.out, "");
        }
    }
    std::remove(script.c_str());
    std::remove(err.c_str());
}

}  // namespace
