// The one active front end and the waits that go through it.
#include "pc/frontend.h"

#include <chrono>
#include <thread>

#include "pc/break_flag.h"

namespace {

struct FrontendState {
    Frontend* active;
    bool in_delay;
};

FrontendState fe_state = {nullptr, false};

// Present and wait on the front end; with none, sleep (a wait for a key with
// no front end can never be answered, so it asks the program to quit).
void wait_through_frontend(int timeout_ms) {
    if (fe_state.active) {
        fe_state.active->present();
        fe_state.active->wait_input(timeout_ms);
        return;
    }
    if (timeout_ms < 0) {
        if (!fe_state.in_delay) quit_request_raise();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
}

}  // namespace

// Installs `fe` as the front end (nullptr: none).
void pc_set_frontend(Frontend* fe) { fe_state.active = fe; }

// The active front end, or nullptr.
Frontend* pc_frontend() { return fe_state.active; }

// Presents, then waits for input at most `timeout_ms` (-1: no limit).
void pc_wait_input(int timeout_ms) {
    fe_state.in_delay = false;
    wait_through_frontend(timeout_ms);
}

// Presents, then sleeps `timeout_ms` for a delay; input still queues.
void pc_wait_delay(int timeout_ms) {
    fe_state.in_delay = true;
    wait_through_frontend(timeout_ms < 0 ? 0 : timeout_ms);
    fe_state.in_delay = false;
}

// True while the wait under way is a delay.
bool pc_in_delay() { return fe_state.in_delay; }
