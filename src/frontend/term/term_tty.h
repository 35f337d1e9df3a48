#pragma once
// The terminal as the program found it, and putting it back: the saved tty
// modes, the byte sequences that leave and re-enter full-screen mode, and the
// program's own stdout/stderr, held back while the screen is taken and written
// out once it is given back. Everything callable from a signal handler is marked.

// Saves the tty modes of `in_fd` and keeps `out_fd` (the terminal) for writing;
// moves stdout and stderr into holding files. False when that fails.
bool term_tty_take(int in_fd, int out_fd);
// The file descriptor of the terminal for output (a duplicate kept by term_tty_take).
int term_tty_out_fd();
// Sets the sequences written on leaving (mouse off, cursor back) and on
// re-entering after a stop; called once curses is set up.
void term_tty_set_sequences(const char* leave, const char* enter);
// Saves the current (program's) tty modes for re-entering after a stop.
void term_tty_save_program_modes();

// Writes `text` straight to the terminal. Signal-safe.
void term_tty_write(const char* text);
// Leaves full-screen mode and restores the tty modes as found, without curses,
// for a stop (SIGTSTP). Signal-safe.
void term_tty_suspend();
// Re-enters after a stop: program modes and the enter sequence. Signal-safe.
void term_tty_resume();
// Puts the terminal back exactly as found and writes out the held-back output;
// the second and later calls do nothing. `write_leave`: also write the leave
// sequence (when curses could not do its own ending). Signal-safe (no curses).
void term_tty_restore(bool write_leave);
// True between term_tty_take and term_tty_restore.
bool term_tty_taken();
