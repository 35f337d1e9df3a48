// The window on a real X server (Xvfb): destroyed from outside, its display
// lost, Ctrl+C on the main menu. Each ends the program as Quit does: the
// profile saved, status 0, at most one line of ours and nothing of Xlib's.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

// An X server of the test's own on a free display number.
struct Xvfb {
    // Stays -1 until start() forks, so the destructor of a server that was never started has
    // nothing to signal.
    pid_t pid = -1;
    std::string display;   // ":N"

    // Xvfb picks the free display number itself and writes it, with a newline, to the descriptor
    // named by -displayfd once it takes clients. That newline is the sign of readiness; false
    // means it didn't come within 15 seconds. `pid` stays set then, so that the destructor still
    // ends the child.
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 3);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        // With the parent's copy of the write end closed, a child that exits early (127 when there
        // is no Xvfb) gives end of file here, and the loop breaks at once instead of running to
        // the deadline.
        close(fds[1]);
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p = {fds[0], POLLIN, 0};
            // The short poll brings the loop back to its deadline check ten times a second while
            // nothing arrives.
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            if (read(fds[0], &c, 1) != 1) break;
            number += c;
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) return false;
        // "42\n" becomes ":42".
        display = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    // Called by the test in mid-run as well as by the destructor; resetting `pid` makes the second
    // call do nothing. Waiting for the child means the server has gone when this returns.
    void stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    ~Xvfb() { stop(); }
};

// The interactive program in a window on `display`, in `dir`.
struct Program {
    pid_t pid = -1;
    // Must be set before start(): the child changes into it, and out.txt, err.txt and the profile
    // are looked for there.
    fs::path dir;

    // A child that fails before the program runs exits with 126 (directory), 125 (output files) or
    // 127 (exec), which wait() then returns like any other status.
    void start(const std::string& display) {
        pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            if (!freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) _exit(125);
            setenv("DISPLAY", display.c_str(), 1);
            // A Wayland session on the tester's desktop could otherwise be chosen over the X
            // server given here.
            unsetenv("WAYLAND_DISPLAY");
            const std::string exe = std::string(QB_BINARY_DIR) + "/quillby";
            execl(exe.c_str(), exe.c_str(), "--window", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // The exit status, or -1 when it didn't end by itself within 15 seconds.
    int wait() {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // With WNOHANG the call gives 0 as long as the child runs, so the loop can watch the
        // clock. Past the deadline the child is killed and reaped.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Death by a signal is -1 too, so a crash can't pass for an exit status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~Program() {
        // After wait() has reaped the child, waitpid gives -1 and not 0, so no signal goes to a
        // process id that may belong to another by now. The kill is for a test that left early
        // through an ASSERT.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// xdotool on `display`, bounded in time; its output.
ToolRun xdotool(const std::string& display, const std::string& args) {
    // `args` reaches the shell as it is, so callers quote what needs it. A search that finds
    // nothing ends after 10 seconds with timeout's status 124.
    return run_command("DISPLAY='" + display + "' timeout 10 xdotool " + args);
}

class SdlOnXvfb : public ::testing::Test {
protected:
    ScratchDir scratch;
    fs::path dir;
    void SetUp() override {
        ASSERT_EQ(run_command("command -v Xvfb xdotool >/dev/null").status, 0)
            << "Xvfb and xdotool are needed (scripts/install-deps installs them)";
        ASSERT_TRUE(scratch.make("qb_xvfb_"));
        dir = scratch.path();
    }
    // Starts the program and waits for its window; the window's id.
    std::string open_window(Program& program, const std::string& display) {
        // Before start(), whose child changes into it.
        program.dir = dir;
        program.start(display);
        // --sync makes xdotool wait until a window matches, and the anchored pattern takes only
        // the exact title.
        const ToolRun found = xdotool(display, "search --sync --name '^Quillby$'");
        EXPECT_EQ(found.status, 0) << "no window appeared";
        // The first id if several windows match; empty when none did, which the caller asserts
        // against.
        return found.out.substr(0, found.out.find('\n'));
    }
};

TEST_F(SdlOnXvfb, TakenAwayOrCtrlCItLeavesAsQuitDoes) {
    enum class Way { destroy_window, stop_server, ctrl_c };
    struct Case {
        const char* name;
        Way way;
        const char* says;   // the start of the one line on stderr, "" none
    };
    const Case cases[] = {
        {"the window destroyed", Way::destroy_window,
         "quillby: the window was closed from outside, so the program quit as Quit does\n"},
        {"the display gone", Way::stop_server, "quillby: the connection to the display "},
        {"Ctrl+C on the main menu", Way::ctrl_c, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory, so a profile left by the case before would satisfy the
        // last check.
        fs::remove(dir / "userpro.fil");
        // Declared before `program` and so destroyed after it: on an early return the program is
        // ended while its display still exists.
        Xvfb x;
        ASSERT_TRUE(x.start()) << "Xvfb did not start";
        Program program;
        const std::string window = open_window(program, x.display);
        ASSERT_FALSE(window.empty());
        if (c.way == Way::destroy_window) {
            // windowclose destroys the window from outside, without asking the program to close
            // it.
            EXPECT_EQ(xdotool(x.display, "windowclose " + window).status, 0);
        } else if (c.way == Way::stop_server) {
            x.stop();
        } else {
            // A key press that never arrives shows up below, as wait() giving -1.
            xdotool(x.display, "key --window " + window + " ctrl+c");
        }
        // Has to come before the files are read: only then has the program finished writing them.
        EXPECT_EQ(program.wait(), 0);
        const std::string err = file_bytes(dir / "err.txt");
        if (*c.says) {
            EXPECT_EQ(err.rfind(c.says, 0), 0u) << err;
            // The first newline being the last byte means exactly one line, also for the case that
            // gives only the start of its message.
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
        } else {
            EXPECT_EQ(err, "");
        }
        EXPECT_EQ(file_bytes(dir / "out.txt"), "");
        EXPECT_EQ(file_bytes(dir / "userpro.fil").substr(0, 6), "A A A ") << "the profile is saved";
    }
}

TEST_F(SdlOnXvfb, NoDisplayIsOneLineOfOurs) {
    // SDL_VIDEODRIVER is cleared as well, since a driver named there could open a window without
    // any desktop.
    const ToolRun run = run_command("cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                    std::string(QB_BINARY_DIR) + "/quillby' --window");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "quillby: can't open a window: no desktop display (DISPLAY and WAYLAND_DISPLAY are not set)\n");
    // A Wayland display named without a runtime directory: SDL's reason, not the library's words.
    const ToolRun wayland = run_command("cd '" + dir.string() + "' && env -u DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "
                                        "WAYLAND_DISPLAY=wayland-qb '" + std::string(QB_BINARY_DIR) + "/quillby' --window");
    EXPECT_EQ(wayland.status, 2);
    EXPECT_EQ(wayland.err.find("XDG_RUNTIME_DIR"), std::string::npos) << wayland.err;
    EXPECT_EQ(wayland.err.find('\n'), wayland.err.size() - 1) << wayland.err;
}

}  // namespace
