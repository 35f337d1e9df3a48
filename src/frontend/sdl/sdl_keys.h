#pragma once
// The window's keys as DOS codes. Pure: SDL's key codes in, DOS codes out,
// no display needed.
#include <SDL_keyboard.h>

enum class SdlKeyKind {
    text,        // a printable key: its character comes as text input (layout honoured)
    key,         // a DOS key: ascii != 0 plain, ascii == 0 extended with `scan`
    ctrl_break,  // Ctrl+Break
    ctrl_c,      // Ctrl+C: as in the terminal (pc/break_flag.h, ctrl_c_raise)
    none,        // nothing the PC's keyboard would give (a lone modifier, unknown keys)
};

struct SdlKey {
    SdlKeyKind kind;
    int ascii, scan;
};

// A key press: physical key `scancode`, layout key `sym`, modifiers `mod`
// (SDL's KMOD_* bits). Alt is the left Alt key; the right one (AltGr on most
// layouts) is left to the layout's text.
SdlKey sdl_translate_key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod);

// Text input (UTF-8) to CP437 characters: up to `max` of them into `out`;
// returns how many. Characters the code page lacks are dropped.
int sdl_text_to_cp437(const char* utf8, int* out, int max);
