// The terminal front end on a real pseudo-terminal: what it writes, what it
// reads, and that the terminal comes back as found on every way out.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "frontend/term/term.h"
#include "pc/graphics.h"
#include "pc/graphics_text.h"
#include "pc/frontend.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/video.h"

namespace {

// The PC's screen, which the front ends show.
GrContext& gc = gr_screen();

const std::string kMouseOn = "\033[?1003h\033[?1006h";
const std::string kMouseOff = "\033[?1003l\033[?1006l";
const std::string kAltOn = "\033[?1049h";
const std::string kAltOff = "\033[?1049l";

// One step of the parent's side: once `when` has appeared in the output written
// since the step before, send `bytes` to the terminal and then call `action`
// (resize, signal ...).
struct Step {
    std::string when;
    std::string bytes;
    std::function<void(int master, pid_t child)> action;
};

struct PtyRun {
    std::string out;
    int status = 0;
    bool modes_same = false;
    bool timed_out = false;
};

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The modes of the terminal of the current run before the program started.
termios modes_found{};

// True when the terminal of `master` has the modes it had before the program started.
bool modes_as_found(int master) {
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    termios now{};
    const bool same = slave >= 0 && tcgetattr(slave, &now) == 0 && same_modes(now, modes_found);
    if (slave >= 0) close(slave);
    return same;
}

// Runs `body` in a child on a new pseudo-terminal of cols x rows, playing `steps`.
PtyRun run_on_pty(int cols, int rows, const std::function<void()>& body, std::vector<Step> steps = {}) {
    PtyRun run;
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    int master = -1;
    pid_t child = forkpty(&master, nullptr, nullptr, &ws);
    if (child < 0) {
        ADD_FAILURE() << "forkpty failed";
        return run;
    }
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        char go[2];
        if (read(0, go, 2) <= 0) _exit(90);   // wait until the parent has seen the modes
        body();
        std::fflush(stdout);
        _exit(0);
    }
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    termios before{}, after{};
    tcgetattr(slave, &before);
    modes_found = before;
    (void)!write(master, "g\n", 2);

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    size_t next = 0, from = 0;
    bool exited = false;
    for (;;) {
        pollfd p = {master, POLLIN, 0};
        int r = poll(&p, 1, exited ? 200 : 50);
        if (r > 0 && (p.revents & POLLIN)) {
            char buf[4096];
            ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) run.out.append(buf, static_cast<size_t>(n));
        } else if (exited) {
            break;
        }
        while (next < steps.size() && run.out.find(steps[next].when, from) != std::string::npos) {
            if (!steps[next].bytes.empty()) (void)!write(master, steps[next].bytes.data(), steps[next].bytes.size());
            if (steps[next].action) steps[next].action(master, child);
            from = run.out.size();
            ++next;
        }
        if (!exited && waitpid(child, &run.status, WNOHANG) == child) exited = true;
        if (std::chrono::steady_clock::now() > deadline) {
            run.timed_out = true;
            kill(child, SIGKILL);
            waitpid(child, &run.status, 0);
            break;
        }
    }
    tcgetattr(slave, &after);
    run.modes_same = same_modes(before, after);
    close(slave);
    close(master);
    return run;
}

// Position of `what` in `s` at or after `from`; npos when absent.
size_t at(const std::string& s, const std::string& what, size_t from = 0) { return s.find(what, from); }

// Waits (at most 5 s) until the program has read everything sent to the terminal.
void wait_until_read(int master) {
    usleep(50 * 1000);   // the bytes reach the terminal's input queue
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    for (int i = 0; i < 500; ++i) {
        int unread = 0;
        if (ioctl(slave, FIONREAD, &unread) != 0 || unread == 0) break;
        usleep(10 * 1000);
    }
    close(slave);
}

// Draws a double-line corner at the top left and presents it.
void draw_corner() {
    bios_set_cursor(0, 0);
    bios_write_char_attr(0xC9, 0x1E, 1);
    pc_wait_input(0);
}

TEST(TermPty, TakesAndGivesBackTheTerminalAndHoldsOutputBack) {
    PtyRun r = run_on_pty(80, 25, [] {
        if (!term_install()) _exit(91);
        draw_corner();
        std::printf("held back\n");
        term_uninstall();
        std::printf("after\n");
    });
    ASSERT_FALSE(r.timed_out);
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), 0);
    size_t on = at(r.out, kAltOn), mouse = at(r.out, kMouseOn), corner = at(r.out, "╔");
    size_t mouse_off = at(r.out, kMouseOff), off = at(r.out, kAltOff);
    size_t held = at(r.out, "held back"), after = at(r.out, "after");
    ASSERT_NE(on, std::string::npos);
    ASSERT_NE(corner, std::string::npos);
    ASSERT_NE(off, std::string::npos);
    EXPECT_LT(on, corner);
    EXPECT_LT(mouse, mouse_off);
    EXPECT_LT(corner, off);
    EXPECT_LT(mouse_off, off);
    EXPECT_LT(off, held);            // what the program printed comes after the screen is back
    EXPECT_LT(held, after);
    EXPECT_TRUE(r.modes_same);
}

TEST(TermPty, KeysArriveAsDosCodes) {
    PtyRun r = run_on_pty(80, 25, [] {
        if (!term_install()) _exit(91);
        draw_corner();
        std::vector<int> codes;
        for (int c = 0; c != 27 && codes.size() < 20;) codes.push_back(c = kb_getch());
        term_uninstall();
        std::printf("codes:");
        for (int c : codes) std::printf(" %d", c);
        std::printf("\n");
    }, {{kMouseOn, "\033[A\033[1;5D\033qx\033[3~\r", [](int master, pid_t) {
             usleep(100 * 1000);   // then Escape on its own
             (void)!write(master, "\033", 1);
         }}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_NE(at(r.out, "codes: 0 72 0 115 0 16 120 0 83 13 27"), std::string::npos) << r.out.substr(r.out.size() > 200 ? r.out.size() - 200 : 0);
    EXPECT_TRUE(r.modes_same);
}

TEST(TermPty, SigtermAsksToQuitAndWakesTheWait) {
    PtyRun r = run_on_pty(80, 25, [] {
        if (!term_install()) _exit(91);
        draw_corner();
        while (kb_getch() != 27) {
        }
        bool asked = quit_requested();
        term_uninstall();
        std::printf(asked ? "left on request\n" : "left otherwise\n");
    }, {{"╔", "", [](int, pid_t child) { kill(child, SIGTERM); }}});
    ASSERT_FALSE(r.timed_out);
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_NE(at(r.out, "left on request", at(r.out, kAltOff)), std::string::npos);
    EXPECT_TRUE(r.modes_same);
}

TEST(TermPty, CrashRestoresTheTerminalThenDies) {
    for (int sig : {SIGSEGV, SIGABRT}) {
        PtyRun r = run_on_pty(80, 25, [sig] {
            if (!term_install()) _exit(91);
            draw_corner();
            std::printf("crash report\n");
            std::fflush(stdout);
            raise(sig);
            _exit(92);
        });
        ASSERT_FALSE(r.timed_out);
        ASSERT_TRUE(WIFSIGNALED(r.status)) << sig;
        EXPECT_EQ(WTERMSIG(r.status), sig);
        size_t corner = at(r.out, "╔");
        ASSERT_NE(corner, std::string::npos);
        size_t mouse_off = at(r.out, kMouseOff, corner), off = at(r.out, kAltOff, corner);
        EXPECT_NE(mouse_off, std::string::npos) << sig;
        EXPECT_NE(off, std::string::npos) << sig;
        EXPECT_NE(at(r.out, "crash report", off), std::string::npos) << sig;
        EXPECT_TRUE(r.modes_same) << sig;
    }
}

TEST(TermPty, SmallTerminalShowsMessageTakesNoKeysUntilResized) {
    PtyRun r = run_on_pty(70, 20, [] {
        if (!term_install()) _exit(91);
        draw_corner();
        int first = kb_getch();
        term_uninstall();
        std::printf("first key %d\n", first);
    }, {{"this one is 70x20.", "x", [](int master, pid_t) {
             wait_until_read(master);   // the 'x' is read, and dropped, while still small
             winsize ws{};
             ws.ws_col = 100;
             ws.ws_row = 30;
             ioctl(master, TIOCSWINSZ, &ws);
         }},
        {"╔", "q", nullptr}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_NE(at(r.out, "Quillby needs a terminal of at least 80x25; this one is 70x20."), std::string::npos);
    EXPECT_NE(at(r.out, "Ctrl+C quits."), std::string::npos);
    EXPECT_NE(at(r.out, "first key 113"), std::string::npos);
    EXPECT_TRUE(r.modes_same);
}

// Runs `body` as a job of its own: in a new process group made the terminal's
// foreground group, as a shell starts a job (a stop only stops a process group
// whose parent is in the same session). Ends with the job's exit status.
[[noreturn]] void run_as_job(const std::function<void()>& body) {
    pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        while (tcgetpgrp(0) != getpgrp()) usleep(1000);
        body();
        std::fflush(stdout);
        _exit(0);
    }
    setpgid(job, job);
    tcsetpgrp(0, job);
    int status = 0;
    waitpid(job, &status, 0);   // a stop does not end the wait
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 93);
}

// Waits (at most 5 s) until process `pid` is stopped.
bool wait_stopped(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    for (int i = 0; i < 500; ++i) {
        if (std::FILE* f = std::fopen(path.c_str(), "r")) {
            char state = 0;
            const int got = std::fscanf(f, "%*d (%*[^)]) %c", &state);
            std::fclose(f);
            if (got == 1 && state == 'T') return true;
        }
        usleep(10 * 1000);
    }
    return false;
}

TEST(TermPty, StopGivesTheTerminalBackAndContinueRedraws) {
    struct Case {
        const char* name;
        bool ctrl_z;   // else SIGTSTP from outside
    } cases[] = {{"Ctrl+Z", true}, {"SIGTSTP", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool stopped = false, given_back = false;
        PtyRun r = run_on_pty(80, 25, [] {
            run_as_job([] {
                if (!term_install()) _exit(91);
                draw_corner();
                std::vector<int> codes;
                for (int k = 0; k != 'q' && codes.size() < 20;) codes.push_back(k = kb_getch());
                term_uninstall();
                std::printf("codes:");
                for (int k : codes) std::printf(" %d", k);
                std::printf("\n");
            });
        }, {{"╔", c.ctrl_z ? "\x1a" : "", [&](int master, pid_t) {
                 const pid_t job = tcgetpgrp(master);
                 if (!c.ctrl_z) kill(job, SIGTSTP);
                 stopped = wait_stopped(job);
                 given_back = modes_as_found(master);
                 kill(job, SIGCONT);
             }},
            {"╔", "q", nullptr}});   // drawn again, though nothing changed on the screen
        ASSERT_FALSE(r.timed_out);
        EXPECT_TRUE(stopped);
        EXPECT_TRUE(given_back) << "tty modes as found while stopped";
        // Given back (mouse off, main screen), taken again, and the screen redrawn.
        const size_t corner = at(r.out, "╔");
        const size_t mouse_off = at(r.out, kMouseOff, corner), off = at(r.out, kAltOff, corner);
        const size_t on = at(r.out, kAltOn, off), mouse_on = at(r.out, kMouseOn, off);
        ASSERT_NE(off, std::string::npos);
        ASSERT_NE(on, std::string::npos);
        EXPECT_LT(mouse_off, off);
        EXPECT_NE(mouse_on, std::string::npos);
        EXPECT_NE(at(r.out, "╔", on), std::string::npos);
        EXPECT_NE(at(r.out, "codes: 113"), std::string::npos) << "Ctrl+Z is not passed on as a key";
        EXPECT_TRUE(r.modes_same);
    }
}

// A stop in the chart gives the terminal back with its cursor shown; on
// continuing the chart is drawn again with the cursor hidden again, in both
// the half-block and the Sixel view.
TEST(TermPty, ContinueInGraphicsHidesTheCursorAgain) {
    const std::string kCursorOff = "\033[?25l", kCursorOn = "\033[?25h";
    struct Case {
        const char* name;
        const char* da1;
        const char* shown;   // what the chart's picture begins with
    } cases[] = {{"half blocks", "\033[?1;2c", "Chart shown"}, {"Sixel", "\033[?62;4;22c", "\033P"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyRun r = run_on_pty(80, 25, [] {
            run_as_job([] {
                if (!term_install()) _exit(91);
                draw_corner();
                gr_install_driver(gc, kGrEgaVga);
                gr_init(gc);
                gr_set_caption(gc, kGrCaptionStatus, "Chart shown");
                while (kb_getch() != 'q') {
                }
                term_uninstall();
                std::printf("left\n");
            });
        }, {{"\033[c", c.da1, nullptr},
            {c.shown, "\x1a", [](int master, pid_t) {
                 const pid_t job = tcgetpgrp(master);
                 wait_stopped(job);
                 kill(job, SIGCONT);
             }},
            {kAltOn, "q", nullptr}});
        ASSERT_FALSE(r.timed_out);
        ASSERT_NE(at(r.out, "left"), std::string::npos);
        // After the stop: the main screen, then the alternate one again.
        const size_t off = at(r.out, kAltOff), on = at(r.out, kAltOn, off);
        ASSERT_NE(on, std::string::npos);
        // Up to the leaving sequence, which begins with the mouse turned off.
        const size_t leaving = at(r.out, kMouseOff, on);
        ASSERT_NE(leaving, std::string::npos);
        const std::string back = r.out.substr(on, leaving - on);
        const size_t hidden = back.rfind(kCursorOff), shown = back.rfind(kCursorOn);
        EXPECT_NE(hidden, std::string::npos) << "the cursor stays as the stop left it";
        EXPECT_TRUE(shown == std::string::npos || shown < hidden);
        EXPECT_TRUE(r.modes_same);
    }
}

struct MouseCall { int flags, x, y; };
std::vector<MouseCall> mouse_calls;
void on_mouse(int flags, int, int x, int y) { mouse_calls.push_back({flags, x, y}); }

TEST(TermPty, MouseReportsReachTheDriver) {
    PtyRun r = run_on_pty(80, 25, [] {
        if (!term_install()) _exit(91);
        mousedrv_reset(nullptr);
        mousedrv_set_ratio(48, 48);
        mousedrv_set_handler(0x55, on_mouse);
        draw_corner();
        while (mouse_calls.size() < 2 && !kb_hit()) {
        }
        int h, v;
        mousedrv_read_motion(&h, &v);
        term_uninstall();
        std::printf("calls:");
        for (const MouseCall& c : mouse_calls) std::printf(" %d@%d,%d", c.flags, c.x, c.y);
        std::printf(" mickeys %d %d\n", h, v);
    }, {{"╔", "\033[<35;10;5M\033[<35;11;6M\033[<0;11;6M\033[<0;11;6m", nullptr}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_NE(at(r.out, "calls: 1@328,108 4@328,108 mickeys 48 48"), std::string::npos)
        << r.out.substr(r.out.size() > 120 ? r.out.size() - 120 : 0);
}

// The chart's screen in the terminal: opened over the text screen, shown as
// the terminal's answer to the attributes query allows, keys still arrive,
// and closing it draws the text screen again.
void show_graphics_until_key() {
    if (!term_install()) _exit(91);
    draw_corner();
    gr_install_driver(gc, kGrEgaVga);
    gr_init(gc);
    gr_set_fill_style(gc, kGrSolidFill, 14);
    gr_bar(gc, 0, 0, 639, 9);   // the top half of the first row of cells
    gr_set_caption(gc, kGrCaptionStatus, "Status text");
    gr_set_caption(gc, kGrCaptionCorner, "7:42");
    int key = kb_getch();
    gr_close(gc);
    pc_wait_input(0);
    term_uninstall();
    std::printf("key %d\n", key);
}

TEST(TermPty, GraphicsShowAsSixelWhenTheTerminalDrawsIt) {
    PtyRun r = run_on_pty(80, 25, show_graphics_until_key,
                          {{"\033[c", "\033[?62;4;22c", nullptr}, {"\033P", "x", nullptr}});
    ASSERT_FALSE(r.timed_out);
    size_t sixel = at(r.out, "\033P"), first_corner = at(r.out, "╔");
    ASSERT_NE(sixel, std::string::npos);
    EXPECT_LT(first_corner, sixel);
    EXPECT_NE(at(r.out, "╔", sixel), std::string::npos) << "the text screen drawn again";
    EXPECT_NE(at(r.out, "key 120"), std::string::npos) << "the answer is not taken for a key";
    EXPECT_TRUE(r.modes_same);
}

// The Sixel pictures in `out`, each from its ESC P to its ESC \.
std::vector<std::string> sixel_pictures(const std::string& out) {
    std::vector<std::string> pictures;
    for (size_t p = at(out, "\033P"); p != std::string::npos; p = at(out, "\033P", p + 2)) {
        size_t end = at(out, "\033\\", p);
        pictures.push_back(out.substr(p, end == std::string::npos ? std::string::npos : end + 2 - p));
    }
    return pictures;
}

// A chart drawn between polls, as the column pass draws it, reaches a Sixel
// terminal as a few pictures rather than one per poll; the last change still
// arrives while the program only waits for a key.
TEST(TermPty, SixelPicturesArePacedAndTheLastChangeArrives) {
    PtyRun r = run_on_pty(80, 25, [] {
        if (!term_install()) _exit(91);
        draw_corner();
        gr_install_driver(gc, kGrEgaVga);
        gr_init(gc);
        pc_wait_input(0);
        gr_set_color(gc, 14);
        for (int x = 0; x < 300; ++x) {
            gr_line(gc, x, 100, x, 200);
            pc_wait_input(0);
        }
        int key = kb_getch();
        gr_close(gc);
        pc_wait_input(0);
        term_uninstall();
        std::printf("key %d\n", key);
    }, {{"\033[c", "\033[?62;4;22c", nullptr}, {"\033P", "", nullptr}, {"\033P", "x", nullptr}});
    ASSERT_FALSE(r.timed_out) << "the last change never reached the terminal";
    EXPECT_NE(at(r.out, "key 120"), std::string::npos);
    std::vector<std::string> pictures = sixel_pictures(r.out);
    ASSERT_GE(pictures.size(), 2u);
    EXPECT_LE(pictures.size(), 20u) << "one picture per poll";
    EXPECT_NE(pictures.front(), pictures.back());
    EXPECT_TRUE(r.modes_same);
}

TEST(TermPty, GraphicsShowAsHalfBlocksWithCaptionsOtherwise) {
    PtyRun r = run_on_pty(80, 25, show_graphics_until_key,
                          {{"\033[c", "\033[?1;2c", nullptr}, {"Status text", "x", nullptr}});
    ASSERT_FALSE(r.timed_out);
    size_t caption = at(r.out, "7:42   Status text");
    ASSERT_NE(caption, std::string::npos);
    EXPECT_EQ(at(r.out, "\033P"), std::string::npos);
    EXPECT_NE(at(r.out, "▀"), std::string::npos);
    EXPECT_NE(at(r.out, "╔", caption), std::string::npos) << "the text screen drawn again";
    EXPECT_NE(at(r.out, "key 120"), std::string::npos);
    EXPECT_TRUE(r.modes_same);
}

// Ctrl+C while the chart's graphics are open is Ctrl-Break alone, so the chart
// goes back to the menu; in text mode it also asks the program to quit.
TEST(TermPty, CtrlCInGraphicsIsOnlyCtrlBreak) {
    PtyRun r = run_on_pty(80, 25, [] {
        if (!term_install()) _exit(91);
        draw_corner();
        gr_install_driver(gc, kGrEgaVga);
        gr_init(gc);
        gr_set_caption(gc, kGrCaptionStatus, "Chart shown");
        while (!break_pending()) pc_wait_input(50);
        const bool quit_in_graphics = quit_requested();
        break_clear();
        gr_close(gc);
        const char text[] = "Menu shown";
        for (int i = 0; text[i]; ++i) {
            bios_set_cursor(1, 1 + i);
            bios_write_char_attr(static_cast<uint8_t>(text[i]), 0x1E, 1);
        }
        while (!quit_requested()) pc_wait_input(50);
        const bool break_in_text = break_pending();
        term_uninstall();
        std::printf("graphics: %s; text: %s\n", quit_in_graphics ? "quit" : "break only",
                    break_in_text ? "break and quit" : "quit only");
    }, {{"\033[c", "\033[?1;2c", nullptr}, {"Chart shown", "\x03", nullptr}, {"Menu shown", "\x03", nullptr}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_NE(at(r.out, "graphics: break only; text: break and quit"), std::string::npos)
        << r.out.substr(r.out.size() > 120 ? r.out.size() - 120 : 0);
    EXPECT_TRUE(r.modes_same);
}

}  // namespace
