// generators/gen_tide_years.cpp stops loudly on a file that is not a harmonic
// constituent database, and writes nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the generator on `input` (a path); returns its exit code and what it printed.
int run_generator(const fs::path& input, const fs::path& output, std::string& printed) {
    // The log sits beside the output under a longer name, such as empty.tcd.cpp.log, so creating
    // it can't make the caller's check that no output exists fail.
    const fs::path log = output.string() + ".log";
    const std::string cmd = std::string(QB_BINARY_DIR "/gen_tide_years ") + input.string() + " " +
                            output.string() + " > " + log.string() + " 2>&1";
    // std::system returns a wait status, not an exit code, so it has to be decoded below. It also
    // blocks until the command ends, so the log is complete when it is read.
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    printed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An end without a normal exit becomes -1, which can't be mistaken for the exit code 1 that
    // the tests expect of a refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConstituentYearGenerator, RefusesFilesThatAreNotADatabaseAndWritesNothing) {
    ScratchDir scratch;
    ASSERT_TRUE(scratch.make("qb_gen_tide_years_"));
    const fs::path& dir = scratch.path();
    struct Case { const char* name; std::string content; const char* message; };
    // Each input gets further than the one before: no header at all, a header without its size,
    // then a size that parses but content the library rejects. The differing messages show which
    // check stopped it.
    const Case cases[] = {
        {"empty.tcd", "", "not a TCD file"},
        {"text.tcd", "M2 28.9841042\n", "not a TCD file"},
        {"no_size.tcd", "[VERSION] = nothing\n[END OF ASCII HEADER DATA]\n", "no valid [HEADER SIZE]"},
        {"broken.tcd", "[VERSION] = nothing\n[HEADER SIZE] = 40\n[END OF ASCII HEADER DATA]\n", "libtcd can't read"},
    };
    for (const Case& c : cases) {
        const fs::path in = dir / c.name, out = dir / (std::string(c.name) + ".cpp");
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the generator starts.
        std::ofstream(in, std::ios::binary) << c.content;
        std::string printed;
        EXPECT_EQ(run_generator(in, out, printed), 1) << c.name;
        EXPECT_NE(printed.find(c.message), std::string::npos) << c.name << ": " << printed;
        EXPECT_FALSE(fs::exists(out)) << c.name;
    }
    std::string printed;
    EXPECT_EQ(run_generator(dir / "missing.tcd", dir / "missing.cpp", printed), 1);
    EXPECT_NE(printed.find("can't open"), std::string::npos) << printed;
}

}  // namespace
