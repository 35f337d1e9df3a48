// Waiting on SDL's events without spinning, and passing them to the PC layer.
#include "frontend/sdl/sdl_wait.h"

#include <SDL.h>

#include "frontend/sdl/sdl_keys.h"
#include "frontend/sdl/sdl_mouse.h"
#include "frontend/sdl/sdl_window.h"
#include "frontend/sdl/sdl_x11.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"

namespace {

constexpr int kMinPumpMs = 4;     // a wait of 0 looks at the queue at most this often
constexpr int kMaxTextKeys = 32;

struct WaitState {
    bool drop_text;               // the last key press was a DOS key: its text isn't typed
    SdlMouseMotion motion;
    int64_t last_pump_ms;
};

WaitState wst = {};

// Passes one event on; true when it was input for the program.
bool handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_request_raise();
            return true;
        case SDL_SYSWMEVENT:
            return sdl_x11_take_event(e);
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_request_raise();
                    return true;
                case SDL_WINDOWEVENT_ENTER:
                    wst.motion.skip_next = true;
                    return false;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                    sdl_window_redraw();
                    return false;
                default:
                    return false;
            }
        case SDL_KEYDOWN: {
            SdlKey k = sdl_translate_key(e.key.keysym.scancode, e.key.keysym.sym, e.key.keysym.mod);
            // The text of a key that gave a DOS key, or of a Ctrl or Alt combination, isn't typed.
            wst.drop_text = k.kind == SdlKeyKind::key || k.kind == SdlKeyKind::ctrl_break ||
                            k.kind == SdlKeyKind::ctrl_c || (e.key.keysym.mod & (KMOD_CTRL | KMOD_LALT)) != 0;
            if (k.kind == SdlKeyKind::key) {
                kb_push(k.ascii, k.scan);
                return true;
            }
            if (k.kind == SdlKeyKind::ctrl_break) {
                break_raise();
                return true;
            }
            if (k.kind == SdlKeyKind::ctrl_c) {
                ctrl_c_raise();
                return true;
            }
            return false;
        }
        case SDL_TEXTINPUT: {
            if (wst.drop_text) {
                wst.drop_text = false;
                return false;
            }
            int chars[kMaxTextKeys];
            int n = sdl_text_to_cp437(e.text.text, chars, kMaxTextKeys);
            for (int i = 0; i < n; ++i) kb_push(chars[i], 0);
            return n > 0;
        }
        case SDL_MOUSEMOTION: {
            int dx = 0, dy = 0;
            sdl_mouse_scale(&wst.motion, e.motion.xrel, e.motion.yrel, sdl_window_scale_1024(), &dx, &dy);
            if (dx == 0 && dy == 0) return false;
            mousedrv_move(dx, dy);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = sdl_mouse_button(e.button.button);
            if (b < 0) return false;
            mousedrv_button(b, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        default:
            return false;
    }
}

// Handles every queued event; true when any was input.
bool drain() {
    bool input = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) input |= handle(e);
    return input;
}

}  // namespace

// Starts a fresh wait state.
void sdl_wait_init() { wst = WaitState{}; }

// Waits for input, the timeout, or the next refresh of the picture.
void sdl_wait_input(int timeout_ms) {
    int64_t now = clock_ms();
    if (timeout_ms == 0) {
        if (now - wst.last_pump_ms < kMinPumpMs && now >= wst.last_pump_ms) return;
        wst.last_pump_ms = now;
        drain();
        return;
    }
    int64_t deadline = timeout_ms < 0 ? -1 : now + timeout_ms;
    for (;;) {
        wst.last_pump_ms = clock_ms();
        if (drain()) return;
        now = clock_ms();
        int64_t wake = sdl_window_next_wake_ms();
        if (wake >= 0 && wake <= now) {
            sdl_window_present(now);
            wake = sdl_window_next_wake_ms();
        }
        if (deadline >= 0 && now >= deadline) return;
        int64_t until = deadline;
        if (wake > now && (until < 0 || wake < until)) until = wake;
        SDL_Event e;
        int got = until < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, static_cast<int>(until - now));
        if (got && handle(e)) {
            drain();
            return;
        }
    }
}
