#pragma once
// The keyboard as DOS programs see it: getch/kbhit, extended keys as 0 then the
// scan code. The Ctrl-Break flag and the quit request are break_flag.h's.
//
// Quit request: while quit_requested() is true, kb_hit() answers true and
// kb_getch() answers Escape (27) (after any scan code it still owes), so every
// menu and field backs out and the main loop, which checks quit_requested(),
// leaves and writes the profile.
#include "pc/break_flag.h"

// True when a key is waiting. With none waiting it first presents the screen and
// sleeps a few milliseconds on the front end's input, so polling loops never spin.
// (The first polls of a run that finds nothing are answered without sleeping, so a
// computation that polls between steps is not slowed; see also kb_poll.)
bool kb_hit();
// Waits for a key. Plain keys give their code; an extended key gives 0 and the
// next call its scan code (Up 72, Down 80, Left 75, Right 77, Ctrl+Left 115 ...).
int kb_getch();
// Like kb_hit, but never sleeps: for long computations that poll the keyboard so
// that a Ctrl-Break is noticed. Takes in what the front end has and presents.
bool kb_poll();

// The scan code DOS gives Alt with the key that types `ch` on a US layout
// (letters either case, digits, '-' and '='), or 0 when Alt+ch has none.
int kb_alt_scan_code(int ch);

// Front-end side: queue a key. ascii != 0 is a plain key; ascii == 0 an extended
// key with `scan`.
void kb_push(int ascii, int scan);
void kb_flush();
bool kb_queue_empty();
// Back to start-up: empty buffer, no Ctrl-Break, no quit request (tests).
void kb_reset();
