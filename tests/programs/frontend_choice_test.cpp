// The program's choice of front end, run as a user would start it: without a
// terminal (stdin from /dev/null) and with a display that isn't there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/tool_run.h"

namespace {

using QuillbyRun = ToolRun;

// Runs quillby with `env` (assignments for env(1)) and `args`, in a scratch directory.
QuillbyRun run_quillby(const std::string& env, const std::string& args) {
    static int calls = 0;
    const std::string dir = testing::TempDir() + "quillby_choice_" + std::to_string(getpid()) + "_" + std::to_string(++calls);
    const QuillbyRun run = run_command("mkdir -p '" + dir + "' && cd '" + dir +
                                       "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + env + " '" +
                                       QB_BINARY_DIR + "/quillby' " + args + " </dev/null");
    std::remove((dir + "/userpro.fil").c_str());
    rmdir(dir.c_str());
    return run;
}

TEST(FrontendChoice, WindowOrTerminalAsAskedAndSaidWhyNot) {
    const std::string none = "quillby: Quillby needs a terminal or a desktop display; for scripts and pipes use "
                             "quillby-predict\n";
    const std::string x11 = "x11 not available on DISPLAY=:97531";
    struct Case {
        std::string env, args;
        int status;
        std::string err;   // all of stderr
    };
    const Case cases[] = {
        // A named display that doesn't answer: one line, then the terminal (here there is none either).
        {"DISPLAY=:97531", "", 2, "quillby: can't open a window (" + x11 + "); using the terminal\n" + none},
        {"DISPLAY=:97531", "--window", 2, "quillby: can't open a window: " + x11 + "\n"},
        {"DISPLAY=:97531", "--terminal", 2, none},
        {"", "", 2, none},
        {"", "--bogus", 2, "quillby: unknown option \"--bogus\" (see quillby --help)\n"},
        {"", "--window --terminal", 2, "quillby: give one of --window and --terminal (see quillby --help)\n"},
        {"", "--year 1899", 2, "quillby: --year wants a year of 1900..2100, got \"1899\" (see quillby --help)\n"},
        {"", "--year=2101", 2, "quillby: --year wants a year of 1900..2100, got \"2101\" (see quillby --help)\n"},
        {"", "--year x", 2, "quillby: --year wants a year of 1900..2100, got \"x\" (see quillby --help)\n"},
        {"", "--year", 2, "quillby: --year needs a value (see quillby --help)\n"},
        {"", "--year 2026", 2, none},   // a good year, and still no terminal
    };
    for (const Case& c : cases) {
        QuillbyRun r = run_quillby(c.env, c.args);
        EXPECT_EQ(r.status, c.status) << c.env << " " << c.args;
        EXPECT_EQ(r.err, c.err) << c.env << " " << c.args;
        EXPECT_EQ(r.out, "") << c.env << " " << c.args;
    }
    QuillbyRun help = run_quillby("", "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--window"), std::string::npos);
    EXPECT_NE(help.out.find("--terminal"), std::string::npos);
    EXPECT_NE(help.out.find("--year YYYY"), std::string::npos);
}

}  // namespace
