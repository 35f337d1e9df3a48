// The keyboard buffer with DOS getch/kbhit semantics.
#include "pc/keyboard.h"

#include <cstdint>

#include "pc/clock.h"
#include "pc/frontend.h"

namespace {

constexpr int kQueueKeys = 256;     // type-ahead kept; further keys are dropped
constexpr int kSpinPolls = 2000;    // empty kb_hit calls answered without sleeping ...
constexpr int kSpinMs = 15;         // ... for at most this long after the first one
constexpr int kIdleSleepMs = 50;    // then each empty kb_hit sleeps on input (woken at once
                                    // by any input) at most this long

struct QueuedKey {
    uint8_t ascii;
    uint8_t scan;
};

struct KeyboardState {
    QueuedKey queue[kQueueKeys];
    int head, count;
    int pending_scan;         // scan code owed after a 0 from kb_getch; -1 for none
    int empty_polls;          // kb_hit calls in a row that found nothing
    int64_t first_empty_ms;   // clock_ms() of the first of them
};

KeyboardState kb = {{}, 0, 0, -1, 0, 0};

// True when kb_getch would answer at once.
bool key_available() { return kb.pending_scan >= 0 || kb.count > 0 || quit_requested(); }

// Takes in input while kb_hit finds nothing: a busy caller (a computation that
// polls for Ctrl-Break) is answered at once; a caller that has done nothing but
// poll for a while is put to sleep on the front end's input between polls.
void empty_poll() {
    if (kb.empty_polls == 0) kb.first_empty_ms = clock_ms();
    ++kb.empty_polls;
    bool spinning = kb.empty_polls >= kSpinPolls || clock_ms() - kb.first_empty_ms >= kSpinMs;
    pc_wait_input(spinning ? kIdleSleepMs : 0);
}

}  // namespace

// True when a key (or the owed scan code of an extended key) is waiting, or a
// quit is requested.
bool kb_hit() {
    if (key_available()) {
        kb.empty_polls = 0;
        return true;
    }
    empty_poll();
    if (!key_available()) return false;
    kb.empty_polls = 0;
    return true;
}

// True when a key is waiting; takes in input but never sleeps.
bool kb_poll() {
    if (key_available()) return true;
    pc_wait_input(0);
    return key_available();
}

// The next key code: a plain key's code, or 0 and then the scan code; 27
// while a quit is requested.
int kb_getch() {
    kb.empty_polls = 0;
    if (kb.pending_scan >= 0) {
        int scan = kb.pending_scan;
        kb.pending_scan = -1;
        return scan;
    }
    while (kb.count == 0 && !quit_requested()) pc_wait_input(-1);
    if (quit_requested()) return 27;
    QueuedKey k = kb.queue[kb.head];
    kb.head = (kb.head + 1) % kQueueKeys;
    --kb.count;
    if (k.ascii != 0) return k.ascii;
    kb.pending_scan = k.scan;
    return 0;
}

// Queues a key; a full buffer drops it, as the BIOS buffer does.
void kb_push(int ascii, int scan) {
    if (kb.count == kQueueKeys) return;
    QueuedKey& k = kb.queue[(kb.head + kb.count) % kQueueKeys];
    k.ascii = static_cast<uint8_t>(ascii);
    k.scan = static_cast<uint8_t>(ascii != 0 ? 0 : scan);
    ++kb.count;
}

// Drops every queued key and any owed scan code.
void kb_flush() {
    kb.head = kb.count = 0;
    kb.pending_scan = -1;
}

// True when no key is queued (an owed scan code counts as queued).
bool kb_queue_empty() { return kb.count == 0 && kb.pending_scan < 0; }

// Empties the buffer and clears the break and quit flags.
void kb_reset() {
    kb_flush();
    kb.empty_polls = 0;
    requests_clear();
}

int kb_alt_scan_code(int ch) {
    // Alt+key scan codes run along the keyboard's rows.
    struct AltRow {
        const char* keys;
        int first_scan;
    };
    static const AltRow kAltRows[] = {
        {"1234567890-=", 120},
        {"qwertyuiop", 16},
        {"asdfghjkl", 30},
        {"zxcvbnm", 44},
    };
    if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
    for (const AltRow& r : kAltRows)
        for (int i = 0; r.keys[i]; ++i)
            if (r.keys[i] == ch) return r.first_scan + i;
    return 0;
}
