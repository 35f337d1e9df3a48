// The window's keys and mouse as the PC's, without a display.
#include <gtest/gtest.h>

#include <SDL_mouse.h>

#include "frontend/sdl/sdl_keys.h"
#include "frontend/sdl/sdl_mouse.h"

namespace {

TEST(SdlKeys, KeysGiveDosCodes) {
    struct Case { SDL_Scancode sc; SDL_Keycode sym; Uint16 mod; SdlKeyKind kind; int ascii, scan; };
    const SdlKeyKind K = SdlKeyKind::key, T = SdlKeyKind::text, N = SdlKeyKind::none, B = SdlKeyKind::ctrl_break;
    const Case cases[] = {
        {SDL_SCANCODE_UP, SDLK_UP, 0, K, 0, 72},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LSHIFT, K, 0, 80},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, K, 0, 115},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RCTRL, K, 0, 116},
        {SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT, K, 0, 152},
        {SDL_SCANCODE_HOME, SDLK_HOME, 0, K, 0, 71},
        {SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL, K, 0, 117},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, K, 0, 73},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL, K, 0, 118},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, 0, K, 0, 82},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, 0, K, 0, 83},
        {SDL_SCANCODE_F1, SDLK_F1, 0, K, 0, 59},
        {SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, K, 0, 84},
        {SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL, K, 0, 103},
        {SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, K, 0, 107},
        {SDL_SCANCODE_F12, SDLK_F12, 0, K, 0, 134},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, K, 27, 0},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, K, 13, 0},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, K, 13, 0},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, K, 8, 0},
        {SDL_SCANCODE_TAB, SDLK_TAB, 0, K, 9, 0},
        {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, K, 0, 15},
        // Keypad: movement with Num Lock off, its digits as text with it on.
        {SDL_SCANCODE_KP_8, SDLK_KP_8, 0, K, 0, 72},
        {SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LCTRL, K, 0, 115},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 0, K, 0, 82},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, T, 0, 0},
        // Alt+letters by the layout's letter: AZERTY's A key is Alt+A (30), not Alt+Q.
        {SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, K, 0, 16},
        {SDL_SCANCODE_X, SDLK_x, KMOD_LALT | KMOD_LSHIFT, K, 0, 45},
        {SDL_SCANCODE_D, SDLK_d, KMOD_LALT, K, 0, 32},
        {SDL_SCANCODE_Q, SDLK_a, KMOD_LALT, K, 0, 30},
        {SDL_SCANCODE_1, SDLK_1, KMOD_LALT, K, 0, 120},
        {SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_LALT, N, 0, 0},
        // Right Alt is AltGr: the layout's character comes as text.
        {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, T, 0, 0},
        // Ctrl+letter gives its control code; Ctrl+Break is Ctrl-Break, Ctrl+C as in the terminal.
        {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, K, 1, 0},
        {SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, K, 26, 0},
        {SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, SdlKeyKind::ctrl_c, 0, 0},
        {SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL, B, 0, 0},
        {SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, N, 0, 0},
        // Printable keys type through text input; lone modifiers give nothing.
        {SDL_SCANCODE_A, SDLK_a, 0, T, 0, 0},
        {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, T, 0, 0},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, T, 0, 0},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, N, 0, 0},
        {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 0, N, 0, 0},
    };
    for (const Case& c : cases) {
        SdlKey k = sdl_translate_key(c.sc, c.sym, c.mod);
        EXPECT_EQ(k.kind, c.kind) << SDL_GetScancodeName(c.sc) << " mod " << c.mod;
        if (c.kind == SdlKeyKind::key) {
            EXPECT_EQ(k.ascii, c.ascii) << SDL_GetScancodeName(c.sc) << " mod " << c.mod;
            EXPECT_EQ(k.scan, c.scan) << SDL_GetScancodeName(c.sc) << " mod " << c.mod;
        }
    }
}

TEST(SdlKeys, TextBecomesCp437) {
    int out[8];
    ASSERT_EQ(sdl_text_to_cp437("aZ ", out, 8), 3);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 'Z');
    EXPECT_EQ(out[2], ' ');
    ASSERT_EQ(sdl_text_to_cp437("\xc3\xa9\xc3\xb1\xc2\xb0", out, 8), 3);   // é ñ ° of a layout
    EXPECT_EQ(out[0], 0x82);
    EXPECT_EQ(out[1], 0xA4);
    EXPECT_EQ(out[2], 0xF8);
    EXPECT_EQ(sdl_text_to_cp437("\xe2\x82\xac", out, 8), 0) << "the euro sign isn't in the code page";
    EXPECT_EQ(sdl_text_to_cp437("\x7f\x01", out, 8), 0) << "control characters are not typed";
    EXPECT_EQ(sdl_text_to_cp437("\xff" "b\xc3", out, 8), 1) << "a bad byte and a cut-off sequence are dropped";
    EXPECT_EQ(out[0], 'b');
    EXPECT_EQ(sdl_text_to_cp437("abcdef", out, 4), 4);
}

TEST(SdlMouse, WindowMotionScalesToScreenPixelsKeepingTheRest) {
    SdlMouseMotion m{};
    int dx = 0, dy = 0;
    sdl_mouse_scale(&m, 5, -5, 2 * 1024, &dx, &dy);   // at 2x, 5 window pixels are 2 screen pixels ...
    EXPECT_EQ(dx, 2);
    EXPECT_EQ(dy, -2);
    sdl_mouse_scale(&m, 1, -1, 2 * 1024, &dx, &dy);   // ... and the half pixel left over counts next time
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, -1);
    int total = 0;
    for (int i = 0; i < 30; ++i) {                     // 30 single pixels at 3x: 10 screen pixels
        sdl_mouse_scale(&m, 1, 0, 3 * 1024, &dx, &dy);
        total += dx;
    }
    EXPECT_EQ(total, 10);
    sdl_mouse_scale(&m, 7, 3, 1024, &dx, &dy);        // 1x passes motion through
    EXPECT_EQ(dx, 7);
    EXPECT_EQ(dy, 3);
    m.skip_next = true;                                // back into the window: the jump isn't motion
    sdl_mouse_scale(&m, 300, 200, 1024, &dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    sdl_mouse_scale(&m, 1, 1, 1024, &dx, &dy);
    EXPECT_EQ(dx, 1);
}

TEST(SdlMouse, ButtonsInTheDriversOrder) {
    EXPECT_EQ(sdl_mouse_button(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(sdl_mouse_button(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(sdl_mouse_button(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(sdl_mouse_button(SDL_BUTTON_X1), -1);
}

}  // namespace
