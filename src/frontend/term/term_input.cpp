// Waiting on the terminal without spinning, and passing keys, Ctrl+C and the
// mouse on to the PC layer.
#include "frontend/term/term_input.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "frontend/term/term_da1.h"
#include "frontend/term/term_display.h"
#include "frontend/term/term_graphics.h"
#include "frontend/term/term_keys.h"
#include "frontend/term/term_signals.h"
#include "pc/clock.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"

namespace {

constexpr int kBufferBytes = 4096;
constexpr int kSequenceWaitMs = 100;  // how long the rest of an escape sequence may take (slow links split them)
constexpr int kPixelsPerCell = 8;

struct InputState {
    int fd;
    bool open;                 // false after end of input: the terminal is gone
    unsigned char buf[kBufferBytes];
    int len;
    bool have_mouse_cell;
    int mouse_col, mouse_row;
    int da1;                   // the device-attributes answer: -1 none yet, 0 no Sixel, 1 Sixel
};

InputState in = {-1, false, {}, 0, false, 0, 0, -1};

// Reads what the terminal has into the buffer; false at end of input.
bool read_more() {
    if (in.len >= kBufferBytes) return true;
    for (;;) {
        ssize_t n = read(in.fd, in.buf + in.len, static_cast<size_t>(kBufferBytes - in.len));
        if (n > 0) {
            in.len += static_cast<int>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
}

// The terminal closed (hang-up, end of input): stop reading it and ask to quit.
void input_closed() {
    in.open = false;
    in.len = 0;
    quit_request_raise();
}

// True when the terminal has bytes within `ms` milliseconds.
bool more_within(int ms) {
    pollfd p = {in.fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0 && (p.revents & POLLIN);
}

// Passes one decoded input to the keyboard or the mouse driver.
void dispatch(const TermInput& e) {
    if (e.kind == TermInputKind::ctrl_c) {
        ctrl_c_raise();
        return;
    }
    if (e.kind == TermInputKind::ctrl_z) {
        term_signals_stop();   // returns once continued; the wake-up pipe then asks for the redraw
        return;
    }
    if (term_display_too_small()) return;   // nothing can be seen: nothing is typed
    if (e.kind == TermInputKind::key) {
        kb_push(e.ascii, e.scan);
        return;
    }
    if (e.kind != TermInputKind::mouse) return;
    if (in.have_mouse_cell) {
        int dx = e.col - in.mouse_col, dy = e.row - in.mouse_row;
        if (dx != 0 || dy != 0) mousedrv_move(dx * kPixelsPerCell, dy * kPixelsPerCell);
    }
    in.have_mouse_cell = true;
    in.mouse_col = e.col;
    in.mouse_row = e.row;
    if (e.button >= 0) {
        mousedrv_button(e.button, e.pressed);
    } else if (e.button == -2) {
        int held = mousedrv_buttons();
        for (int b = 0; b < 3; ++b)
            if (held & (1 << b)) mousedrv_button(b, false);
    }
}

// Decodes the buffer; waits briefly for the rest of an unfinished sequence.
void decode_buffer() {
    while (in.len > 0) {
        // The terminal's device-attributes answer is no key: take it aside.
        bool sixel = false;
        int answer = in.len >= 3 ? term_da1_parse(in.buf, in.len, &sixel) : -1;
        if (answer == 0 && in.len < kBufferBytes && more_within(kSequenceWaitMs)) {
            if (!read_more()) {
                input_closed();
                return;
            }
            continue;
        }
        if (answer > 0) {
            in.da1 = sixel ? 1 : 0;
            std::memmove(in.buf, in.buf + answer, static_cast<size_t>(in.len - answer));
            in.len -= answer;
            continue;
        }
        TermInput e;
        int used = term_decode(in.buf, in.len, false, &e);
        if (used == 0) {
            if (in.len < kBufferBytes && more_within(kSequenceWaitMs)) {
                if (!read_more()) {
                    input_closed();
                    return;
                }
                continue;
            }
            used = term_decode(in.buf, in.len, true, &e);
            if (used == 0) used = 1;
        }
        dispatch(e);
        std::memmove(in.buf, in.buf + used, static_cast<size_t>(in.len - used));
        in.len -= used;
    }
}

// Handles what the signal handlers flagged.
void take_signals() {
    term_signals_drain();
    if (term_signals_take_resize()) term_display_resize();
    if (term_signals_take_continued()) {
        term_display_resize();
        term_display_force_redraw();
    }
}

}  // namespace

// Starts reading `in_fd`.
void term_input_init(int in_fd) {
    in = InputState{};
    in.fd = in_fd;
    in.open = true;
    in.da1 = -1;
}

// Waits for the device-attributes answer, passing on what else arrives.
int term_input_await_da1(int timeout_ms) {
    int64_t deadline = clock_ms() + timeout_ms;
    while (in.da1 < 0 && in.open) {
        int64_t left = deadline - clock_ms();
        if (left <= 0 || !more_within(static_cast<int>(left))) break;
        if (!read_more()) {
            input_closed();
            break;
        }
        decode_buffer();
    }
    return in.da1;
}

// One wait: poll the terminal and the signal pipe, then pass on what came.
void term_input_wait(int timeout_ms) {
    int64_t deadline = timeout_ms < 0 ? -1 : clock_ms() + timeout_ms;
    for (;;) {
        // A picture put off for its frame is drawn when the frame comes.
        int64_t now = clock_ms();
        int64_t wake = term_graphics_next_wake_ms();
        if (wake >= 0 && wake <= now) {
            term_signals_hold_stop(true);
            term_display_present();
            term_signals_hold_stop(false);
            wake = term_graphics_next_wake_ms();
        }
        pollfd fds[2] = {{term_signals_wake_fd(), POLLIN, 0}, {in.fd, POLLIN, 0}};
        int nfds = in.open ? 2 : 1;
        int wait_ms = -1;
        if (deadline >= 0) {
            int64_t left = deadline - now;
            wait_ms = left < 0 ? 0 : static_cast<int>(left);
        }
        bool for_picture = wake > now && (wait_ms < 0 || wake - now < wait_ms);
        if (for_picture) wait_ms = static_cast<int>(wake - now);
        int r = poll(fds, static_cast<nfds_t>(nfds), wait_ms);
        if (r < 0) {
            if (errno != EINTR) return;
            take_signals();
            return;
        }
        if (r == 0) {
            if (for_picture) continue;
            return;
        }
        if (fds[0].revents) {
            take_signals();
            return;
        }
        if (nfds == 2 && fds[1].revents) {
            if ((fds[1].revents & POLLIN) == 0 || !read_more()) {
                input_closed();
                return;
            }
            decode_buffer();
            return;
        }
    }
}
