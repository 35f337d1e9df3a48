// quillby-predict --png: the chart as a picture, the same as the program draws
// it, and what happens when the file can't be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "frontend/headless/headless.h"
#include "picture/png.h"
#include "pc/clock.h"
#include "pc/graphics.h"
#include "places/current.h"
#include "places/tables.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"
#include "chart_here.h"

namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header; 0 x 0 when it isn't one.
std::pair<int, int> png_size(const std::string& png) {
    // The 8-byte signature is followed by a 4-byte chunk length, so the chunk type sits at byte
    // 12, the width at 16 and the height at 20. The height ends at byte 24, so anything shorter is
    // turned away before it is read.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    // The numbers are stored high byte first. Without uint8_t, a signed char of 0x80 would widen
    // to a negative int and set the higher bits too; with it, bytes 00 00 02 80 give 512 + 128 =
    // 640.
    auto be32 = [&](size_t at) {
        return (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
               (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
    };
    return {be32(16), be32(20)};
}

// googletest makes a new fixture for each test, so no test finds a picture another one left. If
// SetUp fails an assertion the test body is skipped, and dir is not used while empty.
class PictureTool : public ::testing::Test {
protected:
    ScratchDir scratch;
    fs::path dir;
    void SetUp() override {
        ASSERT_TRUE(scratch.make("quillby-png-"));
        dir = scratch.path();
    }
    std::string path(const char* name) const { return (dir / name).string(); }
};

TEST_F(PictureTool, DrawsTheChartOfTheScreenKind) {
    struct Case {
        std::vector<std::string> args;
        int height;
    };
    // These cases write the same chart.png one after another. Their heights differ, so a run that
    // left the previous picture in place would fail the size check.
    const Case cases[] = {
        {{"--at", "4016,7653", "--date", "06-21"}, 480},
        {{"--station", "Reedy Point", "--date", "06-21", "--kind", "0"}, 200},
        {{"--station", "Reedy Point", "--tide", "off", "--date", "12-05", "--kind", "1"}, 350},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--png", path("chart.png")});
        const ToolRun run = run_tool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "") << "only the picture";
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(png_size(file_bytes(path("chart.png"))), std::make_pair(640, c.height)) << c.args[1];
    }
}

TEST_F(PictureTool, PictureIsTheChartTheProgramDraws) {
    const ToolRun run = run_tool({"--station", "Reedy Point", "--date", "06-21", "--kind", "1", "--png", path("tool.png")});
    ASSERT_EQ(run.status, 0) << run.err;

    // The same chart drawn here.
    draw_reedy_point_here(350, 3, [&](const GrContext& gc) { ASSERT_TRUE(png_save_screen(gc, path("here.png").c_str())); });

    // Compared inside EXPECT_TRUE so that a mismatch doesn't print two binary files into the log.
    EXPECT_TRUE(file_bytes(path("tool.png")) == file_bytes(path("here.png")));
}

TEST_F(PictureTool, SectionsTooWhenAskedFor) {
    const ToolRun run = run_tool({"--at", "4016,7653", "--date", "06-21", "--what", "events", "--png", path("c.png")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"events\""), std::string::npos);
    EXPECT_EQ(png_size(file_bytes(path("c.png"))).first, 640);
}

TEST_F(PictureTool, UnwritableFileGivesOneLineAndLeavesNothing) {
    fs::create_directory(dir / "taken");   // a directory where the file should go
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);   // something no file may replace
    // No process reads the pipe, so a program that simply opened it for writing would block there
    // and the test would hang instead of failing.
    const std::string cases[] = {path("missing/c.png"), path("taken"), path("pipe")};
    for (const std::string& target : cases) {
        SCOPED_TRACE(target);
        const ToolRun run = run_tool({"--at", "4016,7653", "--date", "06-21", "--png", target});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // Needed before the one-line check: for an empty string find gives npos, which equals
        // size() - 1 when size() is 0, so silence would pass as one line.
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_EQ(run.err.rfind("quillby-predict: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(target), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe")) << "the pipe is still there";
    // Counts whatever else is in the directory, so a leftover temporary file is noticed under any
    // name.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir))
        entries += e.path().filename() != "taken" && e.path().filename() != "pipe";
    EXPECT_EQ(entries, 0) << "no partial or temporary file is left";
}

TEST_F(PictureTool, OneChartAtATime) {
    // A range, the whole database and an empty file name are refused as bad arguments with status
    // 2, where a failed write gives 1. The failure message reads args[3], so a case needs at least
    // four arguments.
    const std::vector<std::vector<std::string>> cases = {
        {"--at", "4016,7653", "--date", "06-21..06-22", "--png", path("c.png")},
        {"--all-places", "--date", "06-21", "--png", path("c.png")},
        {"--at", "4016,7653", "--date", "06-21", "--png", ""},
    };
    for (const auto& args : cases) {
        const ToolRun run = run_tool(args);
        EXPECT_EQ(run.status, 2) << args[0] << " " << args[3];
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    EXPECT_FALSE(fs::exists(path("c.png")));
}

}  // namespace

namespace {

// "--png -": the same picture on standard output, when nothing else goes there.
TEST_F(PictureTool, StandardOutputWhenNothingElseGoesThere) {
    const std::vector<std::string> chart = {"--station", "Reedy Point", "--date", "06-21"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = chart;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    ASSERT_EQ(run_tool(with({"--png", path("c.png")})).status, 0);
    const ToolRun piped = run_tool(with({"--png", "-"}));
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(piped.out == file_bytes(path("c.png"))) << piped.out.size() << " bytes";
    EXPECT_FALSE(fs::exists("-"));

    struct Case {
        std::vector<std::string> more;
        std::string redirect;
        int status;
        const char* says;   // "": nothing
    };
    const Case cases[] = {
        {{"--png", "-", "--what", "events"}, "", 2, "where the other output goes too"},
        {{"--png", "-", "--format", "ics"}, "", 2, "where the other output goes too"},
        {{"--png", "-"}, " >/dev/full", 1, "can't write the picture to standard output: No space left on device"},
        {{"--print", "46", "--out", "-"}, "", 2, "--out -"},
    };
    for (const Case& c : cases) {
        // The single quotes reach the inner bash intact inside the double quotes, which keeps
        // "Reedy Point" one argument. An argument holding a quote or a dollar sign would not
        // survive this.
        std::string cmd = "env -u TZ '" + std::string(QB_BINARY_DIR) + "/quillby-predict'";
        for (const std::string& a : with(c.more)) cmd += " '" + a + "'";
        SCOPED_TRACE(cmd + c.redirect);
        // The order of the redirections matters: 2>&1 first ties stderr to the captured output,
        // then >/dev/full moves stdout alone. The other way round the message would go to
        // /dev/full as well. So run.out holds what the tool said on stderr.
        const ToolRun run = run_command("bash -c \"" + cmd + " 2>&1" + c.redirect + "\"");
        EXPECT_EQ(run.status, c.status);
        if (*c.says) {
            EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        } else {
            EXPECT_EQ(run.out, "");
        }
    }
}

// A pipe whose reader has gone before the first byte: the tool's status and
// what it said on stderr.
std::pair<int, std::string> run_into_closed_pipe(const std::vector<std::string>& args) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {-1, ""};
    // Closed before the fork, so the child doesn't inherit a read end. While one stayed open the
    // tool's writes would succeed and nothing would be tested.
    close(out[0]);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        std::vector<char*> argv;
        const std::string tool = std::string(QB_BINARY_DIR) + "/quillby-predict";
        argv.push_back(const_cast<char*>(tool.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(tool.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the test program's own exit handlers and
        // buffered output in this copy of it, and 127 can't be taken for the tool's status 1.
        _exit(127);
    }
    // The parent must drop its write ends: read reports the end of the pipe only when no writer is
    // left, so keeping err[1] open would make the loop below wait forever.
    close(out[1]);
    close(err[1]);
    std::string said;
    char buffer[512];
    ssize_t n;
    while ((n = read(err[0], buffer, sizeof buffer)) > 0) said.append(buffer, static_cast<size_t>(n));
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A death by signal becomes -1. The test that expects 1 therefore also requires the tool to
    // exit by itself and not be killed by SIGPIPE.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

TEST_F(PictureTool, AReaderThatHasGoneEndsThePictureQuietly) {
    const auto [status, said] = run_into_closed_pipe({"--station", "Reedy Point", "--date", "06-21", "--png", "-"});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(said, "");
}

// --png and --out naming one file, by any spelling or link: refused, nothing written.
TEST_F(PictureTool, OneFileForThePictureAndThePrintoutIsRefused) {
    std::ofstream(path("c.out")) << "old";
    fs::create_symlink("c.out", dir / "link.png");
    fs::create_hard_link(dir / "c.out", dir / "hard.png");
    // The link's target doesn't exist yet, so there are no two files to compare; the tool has to
    // follow the link's text to see that both names would create new.out. The hard link is the
    // opposite case: different paths, nothing to follow, one file.
    fs::create_symlink("new.out", dir / "dangling.png");
    const std::pair<std::string, std::string> cases[] = {
        {path("c.out"), dir.string() + "/./c.out"},
        {path("link.png"), path("c.out")},
        {path("hard.png"), path("c.out")},
        {path("dangling.png"), path("new.out")},
        {path("none.png"), dir.string() + "//none.png"},
    };
    for (const auto& [png, out] : cases) {
        SCOPED_TRACE(png + " " + out);
        const ToolRun run =
            run_tool({"--at", "4016,7653", "--date", "06-21", "--png", png, "--print", "46", "--out", out});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("--png and --out name the same file"), std::string::npos) << run.err;
    }
    // The old text proves that the refusal comes before either file is opened for writing, which
    // would have emptied it.
    EXPECT_EQ(file_bytes(path("c.out")), "old");
    EXPECT_FALSE(fs::exists(path("new.out")));
    EXPECT_FALSE(fs::exists(path("none.png")));
    // The same options with two separate names succeed, so the refusals above are due to the
    // names.
    const ToolRun apart = run_tool({"--at", "4016,7653", "--date", "06-21", "--png", path("a.png"), "--print", "46",
                                    "--out", path("a.prn")});
    EXPECT_EQ(apart.status, 0) << apart.err;
}

}  // namespace
