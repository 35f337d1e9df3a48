// The Ctrl-Break flag and the quit request.
#include "pc/break_flag.h"

#include <atomic>

#include "pc/graphics.h"

namespace {

std::atomic<bool> break_flag{false};
std::atomic<bool> quit_flag{false};

}  // namespace

// Raises the Ctrl-Break flag (safe in a signal handler).
void break_raise() { break_flag.store(true); }
// True while a Ctrl-Break is pending.
bool break_pending() { return break_flag.load(); }
// Clears the Ctrl-Break flag.
void break_clear() { break_flag.store(false); }

// Raises the quit request (safe in a signal handler).
void quit_request_raise() { quit_flag.store(true); }
// True once a quit was requested.
bool quit_requested() { return quit_flag.load(); }

void ctrl_c_raise() {
    break_raise();
    if (!gr_active(gr_screen())) quit_request_raise();
}

void requests_clear() {
    break_flag.store(false);
    quit_flag.store(false);
}
