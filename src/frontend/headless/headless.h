#pragma once
// The headless front end: the test harness. Input comes from a script of events
// that the test appends; the text screen is read back from the PC layer; a
// virtual clock makes delays take no real time.
//
// Delivery: each wait for input (kb_hit, kb_poll, kb_getch, i.e. pc_wait_input)
// takes exactly one event off the script, so code that polls kb_hit sees the
// events in order, one per poll. Delays (clock_delay_ms) take no event: they
// move the virtual clock on to their end.
//
// Exhaustion: when the program waits for input with a timeout (kb_getch, or
// kb_hit once it has polled long enough to sleep) and the script is empty,
// wait_input throws std::runtime_error("headless: input script exhausted").
// A test either completes its script or expects that throw. Polls that never
// sleep (kb_poll, the first polls of kb_hit) return quietly instead.
#include <cstdint>
#include <string>

// Installs a fresh headless front end: blank screen (video_reset), empty
// keyboard with no break or quit request, the mouse driver at power-on (present
// unless `mouse_present` is false), the virtual clock at 0 with "now" unfrozen,
// the beep count at 0, and an empty script.
void headless_install(bool mouse_present = true);
// Removes the front end and goes back to the real clock.
void headless_uninstall();

// Script: each call appends events.
void headless_key(int ascii);                    // a plain key, e.g. 13, 'a'
void headless_ext(int scan);                     // an extended key: 0 then `scan`
void headless_text(const std::string& text);     // one plain key per byte
void headless_mouse_move(int dx_px, int dy_px);  // one motion; 8 pixels a text cell
void headless_mouse_button(int button, bool pressed);  // 0 left, 1 right, 2 middle
void headless_click(int button);                 // press, then release: two events
void headless_ctrl_break();                      // raises the Ctrl-Break flag
void headless_quit();                            // raises the quit request
void headless_idle(int ms);                      // no input; the virtual clock moves on
int  headless_script_left();                     // events not yet delivered

// Screen read-back (from the text memory as the program left it).
std::string headless_row(int row);               // 80 cells as UTF-8, CP437 mapped
std::string headless_text_at(int row, int col, int count);
std::string headless_screen();                   // all 25 rows, each ending in '\n'
uint8_t headless_char(int row, int col);
uint8_t headless_attr(int row, int col);

struct HeadlessCursor {
    int row, col;
    int start_line, end_line;
    bool visible;
};
HeadlessCursor headless_cursor();

// How many times present() found the screen changed since the last present.
int headless_repaints();
// The frequency of the last beep, 0 when none.
int headless_last_beep_hz();
