#pragma once
// The program's spine: start-up, the main menu loop, shut-down.
#include "shell/app_state.h"

// Runs the program on the installed front end with the selections `app`
// (its date's year the program's; the rest comes from the profile) and
// leaves them as the user left them; returns the process exit code (0; 1
// when the profile file can't be written or a graphics error ended the
// chart).
int quillby_main(AppState& app);
