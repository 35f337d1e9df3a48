#pragma once
// What the PC layer needs from whoever shows the PC to a person (or to a test).
// Exactly one front end is active; the PC layer calls it when the program waits.

struct Frontend {
    virtual ~Frontend() = default;
    // Show the text screen (or the graphics screen) if it changed since last time.
    virtual void present() = 0;
    // Sleep until input arrives or `timeout_ms` passes (-1: no limit); queue what
    // arrived with kb_push / mousedrv_* / break_raise / quit_request_raise.
    virtual void wait_input(int timeout_ms) = 0;
    virtual void beep(int /*frequency_hz*/) {}
};

void pc_set_frontend(Frontend* fe);   // nullptr: no front end (waits just sleep)
Frontend* pc_frontend();
// Present, then wait for input at most `timeout_ms` (-1: no limit). With no
// front end a wait without limit raises the quit request instead of hanging.
void pc_wait_input(int timeout_ms);
// Present, then sleep `timeout_ms` for a delay (clock_delay_ms); input that
// arrives meanwhile still queues. A front end tells the two kinds of wait apart
// with pc_in_delay(): the headless one lets delays pass on its virtual clock.
void pc_wait_delay(int timeout_ms);
bool pc_in_delay();
