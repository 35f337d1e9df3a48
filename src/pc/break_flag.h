#pragma once
// The two requests that arrive from outside the program's flow: Ctrl-Break,
// raised by the front end and seen by the system's poll points, and the quit
// request (window closed, SIGTERM, SIGHUP), which the shell sees and leaves
// by as if Quit had been chosen. Both are atomic flags, safe to raise from a
// signal handler.

void break_raise();
bool break_pending();
void break_clear();

void quit_request_raise();
bool quit_requested();
// Ctrl+C typed in a terminal or the window: a Ctrl-Break, which takes the
// chart (graphics mode) back to the main menu; outside the chart it also
// asks the program to quit, as Quit would.
void ctrl_c_raise();

// Both flags down (start-up, tests).
void requests_clear();
