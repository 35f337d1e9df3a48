#pragma once
// The graphics screen in the terminal while graphics mode is open: a Sixel
// picture when the terminal says it draws Sixel (asked once, at the first
// picture), otherwise half-block characters in the 16 colours scaled to the
// terminal, with the chart's captions on the last line. Drawn only when the
// screen changed; Sixel pictures at most one a frame (50 ms), a change that
// comes sooner is drawn when its frame comes.
#include <cstdint>

// The wait for the terminal's device-attributes answer: its class (1: it
// draws Sixel), or -1 when none came within `timeout_ms`.
using TermDa1Wait = int (*)(int timeout_ms);
// Sets up (at install); `utf8`: the locale can show the block characters;
// `await_da1` reads the terminal's answer to the Sixel question.
void term_graphics_init(bool utf8, TermDa1Wait await_da1);
// Shows the graphics screen if it changed or was never shown since entering.
void term_graphics_present();
// When a put-off picture is due (clock_ms() time), or -1 when none waits.
int64_t term_graphics_next_wake_ms();
// Graphics mode ended: the next present enters afresh.
void term_graphics_leave();
// Redraws everything at the next present (resize, after a stop).
void term_graphics_force_redraw();
// True once the terminal has said it draws Sixel.
bool term_graphics_uses_sixel();
