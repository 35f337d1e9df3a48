// Saved tty modes, leave/enter sequences and held-back program output.
#include "frontend/term/term_tty.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kSeqBytes = 256;

struct TtyState {
    int in_fd;
    int out_fd;                 // the terminal (our duplicate)
    int saved_stdout, saved_stderr;   // the original fds 1 and 2
    int held_stdout, held_stderr;     // memory files standing in for them
    termios found;              // modes as found
    termios program;            // modes while the program runs
    bool have_program_modes;
    char leave[kSeqBytes];
    char enter[kSeqBytes];
};

TtyState tty = {-1, -1, -1, -1, -1, -1, {}, {}, false, {}, {}};
std::atomic<bool> taken{false};

// Writes all of `n` bytes of `p` to `fd`, retrying short writes. Signal-safe.
void write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}

// Copies the held-back output in `held` to `fd`. Signal-safe.
void replay(int held, int fd) {
    if (held < 0 || fd < 0) return;
    char buf[4096];
    off_t off = 0;
    for (;;) {
        ssize_t n = pread(held, buf, sizeof buf, off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        write_all(fd, buf, static_cast<size_t>(n));
        off += n;
    }
}

// A memory file for held-back output, or -1.
int make_holding_file(const char* name) { return memfd_create(name, MFD_CLOEXEC); }

// Copies a sequence of at most kSeqBytes - 1 bytes.
void copy_seq(char* dst, const char* src) {
    size_t n = src ? std::strlen(src) : 0;
    if (n >= kSeqBytes) n = kSeqBytes - 1;
    std::memcpy(dst, src ? src : "", n);
    dst[n] = 0;
}

}  // namespace

// Saves the modes and the terminal, and holds back stdout and stderr.
bool term_tty_take(int in_fd, int out_fd) {
    if (taken.load()) return true;
    if (tcgetattr(in_fd, &tty.found) != 0) return false;
    tty.in_fd = in_fd;
    tty.out_fd = fcntl(out_fd, F_DUPFD_CLOEXEC, 3);
    tty.saved_stdout = fcntl(1, F_DUPFD_CLOEXEC, 3);
    tty.saved_stderr = fcntl(2, F_DUPFD_CLOEXEC, 3);
    tty.held_stdout = make_holding_file("quillby-stdout");
    tty.held_stderr = make_holding_file("quillby-stderr");
    if (tty.out_fd < 0 || tty.saved_stdout < 0 || tty.saved_stderr < 0 || tty.held_stdout < 0 ||
        tty.held_stderr < 0) {
        for (int* fd : {&tty.out_fd, &tty.saved_stdout, &tty.saved_stderr, &tty.held_stdout, &tty.held_stderr})
            if (*fd >= 0) { close(*fd); *fd = -1; }
        return false;
    }
    dup2(tty.held_stdout, 1);
    dup2(tty.held_stderr, 2);
    tty.have_program_modes = false;
    tty.leave[0] = tty.enter[0] = 0;
    taken.store(true);
    return true;
}

// The terminal's output descriptor.
int term_tty_out_fd() { return tty.out_fd; }

// Keeps the leave and enter sequences.
void term_tty_set_sequences(const char* leave, const char* enter) {
    copy_seq(tty.leave, leave);
    copy_seq(tty.enter, enter);
}

// Keeps the program's tty modes for resuming after a stop.
void term_tty_save_program_modes() {
    tty.have_program_modes = tcgetattr(tty.in_fd, &tty.program) == 0;
}

// Writes `text` to the terminal.
void term_tty_write(const char* text) {
    if (tty.out_fd >= 0) write_all(tty.out_fd, text, std::strlen(text));
}

// Leaves full-screen mode for a stop.
void term_tty_suspend() {
    if (!taken.load()) return;
    term_tty_write(tty.leave);
    tcsetattr(tty.in_fd, TCSADRAIN, &tty.found);
}

// Comes back from a stop.
void term_tty_resume() {
    if (!taken.load()) return;
    if (tty.have_program_modes) tcsetattr(tty.in_fd, TCSADRAIN, &tty.program);
    term_tty_write(tty.enter);
}

// Restores the terminal as found and writes out the held-back output.
void term_tty_restore(bool write_leave) {
    if (!taken.exchange(false)) return;
    if (write_leave) write_all(tty.out_fd, tty.leave, std::strlen(tty.leave));
    tcsetattr(tty.in_fd, TCSADRAIN, &tty.found);
    dup2(tty.saved_stdout, 1);
    dup2(tty.saved_stderr, 2);
    replay(tty.held_stdout, 1);
    replay(tty.held_stderr, 2);
}

// True while the terminal is taken.
bool term_tty_taken() { return taken.load(); }
