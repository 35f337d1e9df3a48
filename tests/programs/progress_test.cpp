// quillby-predict --all-places over a range shows how far it has come on
// standard error when that is a terminal, and nothing when it is a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "places/current.h"
#include "support/tool_run.h"

namespace {

const char* const kRange[] = {"--all-places", "--date", "06-01..06-12", "--jobs", "2"};

// The run with standard error on a terminal (a pty) and standard output
// into /dev/null: what the terminal got, and the exit status.
std::string run_on_terminal(int& status) {
    int master = -1;
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    const pid_t child = forkpty(&master, nullptr, nullptr, &ws);
    if (child < 0) return "";
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        unsetenv("TZ");
        const std::string tool = std::string(QB_BINARY_DIR) + "/quillby-predict";
        execl(tool.c_str(), tool.c_str(), kRange[0], kRange[1], kRange[2], kRange[3], kRange[4], nullptr);
        _exit(127);
    }
    std::string seen;
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) break;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;   // EIO once the child has closed the terminal
        seen.append(buffer, static_cast<size_t>(n));
    }
    close(master);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return seen;
}

TEST(Progress, ALineOnATerminalRedrawnInPlaceAndGoneAtTheEnd) {
    int status = -1;
    const std::string seen = run_on_terminal(status);
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(seen.empty()) << "no progress line on the terminal";
    EXPECT_EQ(seen.find('\n'), std::string::npos) << "one line, redrawn in place: " << seen;
    EXPECT_EQ(seen[0], '\r');
    const std::string first = seen.substr(1, seen.find('\r', 1) - 1);
    EXPECT_EQ(first.rfind("quillby-predict: ", 0), 0u) << first;
    const std::string total = " of " + std::to_string(database_places().size() * 12) + " place-dates (";
    EXPECT_NE(first.find(total), std::string::npos) << first;
    EXPECT_NE(first.find("/s, "), std::string::npos) << first;
    EXPECT_NE(first.find(" left"), std::string::npos) << first;
    EXPECT_LE(first.size(), 79u);
    size_t lines = 0;
    for (size_t at = seen.find("quillby-predict: "); at != std::string::npos; at = seen.find("quillby-predict: ", at + 1))
        ++lines;
    EXPECT_GE(lines, 2u) << "redrawn as the run goes on";
    // At the end the line is blanked out and the cursor back at its start.
    const size_t last = seen.rfind('\r', seen.size() - 2);
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(seen.back(), '\r');
    EXPECT_EQ(seen.find_first_not_of(' ', last + 1), seen.size() - 1) << "the last thing written is blanks";
}

TEST(Progress, NothingWhenStandardErrorIsAFile) {
    const ToolRun run = run_tool({kRange[0], kRange[1], kRange[2], kRange[3], kRange[4]});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("region,area,place,", 0), 0u);
}

}  // namespace
