#pragma once
// The terminal front end (ncursesw): shows the PC's text screen in the
// terminal and feeds keys and the xterm mouse to the PC layer. The terminal is
// given back exactly as found on every way out: term_uninstall, exit(),
// SIGTERM/SIGHUP/SIGINT (these first ask the program to quit), and crash
// signals.

// Takes the terminal on stdin/stdout and installs the front end. False, with
// the reason in `why` (if given), when the terminal can't be used.
bool term_install(const char** why = nullptr);
// Gives the terminal back and removes the front end; the program's held-back
// stdout and stderr are written out after it. Safe to call more than once.
void term_uninstall();
