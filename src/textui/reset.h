#pragma once
// A fresh text-mode interface (reset.cpp), for tests and start-up.

// Forgets the display class, frees every window and menu record without
// touching the screen, attributes back to 07h.
void textui_reset();
