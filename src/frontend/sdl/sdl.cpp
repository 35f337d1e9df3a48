// The window front end: SDL's start and stop, and the Frontend that the PC
// layer calls.
#include "frontend/sdl/sdl.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/sdl/sdl_wait.h"
#include "frontend/sdl/sdl_window.h"
#include "frontend/sdl/sdl_x11.h"
#include "pc/clock.h"
#include "pc/message_text.h"
#include "pc/frontend.h"
#include "pc/mouse.h"

namespace {

// Shows the PC through the window. The speaker isn't sounded: the program's
// only tone lies above hearing.
struct SdlFrontend : Frontend {
    void present() override { sdl_window_present(clock_ms()); }
    void wait_input(int timeout_ms) override { sdl_wait_input(timeout_ms); }
};

struct SdlState {
    bool active;
    SdlFrontend frontend;
    std::string why;
};

SdlState ss;

bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The video drivers of the displays named in the environment: X11 for
// DISPLAY, Wayland for WAYLAND_DISPLAY; null when neither is named.
const char* desktop_drivers() {
    bool x11 = env_set("DISPLAY"), wayland = env_set("WAYLAND_DISPLAY");
    if (x11 && !wayland) return "x11";
    if (wayland && !x11) return "wayland";
    return x11 ? "x11,wayland" : nullptr;
}

// Keeps what libraries print on stderr while SDL starts (a Wayland library's
// word on XDG_RUNTIME_DIR, Xlib's on a display that refuses) off the
// terminal: the user gets one line of ours, from SDL's reason.
struct QuietStderr {
    int kept = -1;
    std::FILE* sink = nullptr;
    QuietStderr() {
        std::fflush(stderr);
        sink = std::tmpfile();
        kept = sink ? dup(STDERR_FILENO) : -1;
        if (kept >= 0) dup2(fileno(sink), STDERR_FILENO);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (kept >= 0) {
            dup2(kept, STDERR_FILENO);
            close(kept);
        }
        if (sink) std::fclose(sink);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};

}  // namespace

// Starts SDL's video and opens the window.
bool sdl_install(const char** why) {
    const char* dummy;
    if (!why) why = &dummy;
    if (ss.active) return true;
    SDL_SetHint(SDL_HINT_APP_NAME, "quillby");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Only the desktop display that the environment names (SDL_VIDEODRIVER
    // overrides): not the console's KMS, nor an off-screen driver that would
    // run the program unseen.
    const char* drivers = desktop_drivers();
    if (!drivers && !env_set("SDL_VIDEODRIVER")) {
        ss.why = "no desktop display (DISPLAY and WAYLAND_DISPLAY are not set)";
        *why = ss.why.c_str();
        return false;
    }
    if (drivers) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
    QuietStderr quiet;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        ss.why = SDL_GetError();
        const char* display = std::getenv("DISPLAY");
        if (display && *display) ss.why += " on DISPLAY=" + message_escape(display);
        *why = ss.why.c_str();
        return false;
    }
    // On X11 the window's surface goes straight to the server (shared
    // memory), which sends only the changed part: cheaper than a GL texture.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* window_why = "";
    if (!sdl_window_open(&window_why)) {
        ss.why = window_why;
        *why = ss.why.c_str();
        SDL_Quit();
        return false;
    }
    sdl_x11_watch(sdl_window_handle());
    SDL_StartTextInput();
    sdl_wait_init();
    mousedrv_set_present(true);
    pc_set_frontend(&ss.frontend);
    ss.active = true;
    return true;
}

// Closes the window and stops SDL. When the display or the window was taken
// away, one line says so (the program has left as Quit leaves).
void sdl_uninstall() {
    if (!ss.active) return;
    ss.active = false;
    if (pc_frontend() == &ss.frontend) pc_set_frontend(nullptr);
    const char* lost = sdl_x11_lost();
    if (lost) std::fprintf(stderr, "quillby: %s, so the program quit as Quit does\n", lost);
    // A window or display taken away is not closed again: every request about
    // it would only bring Xlib's errors, and the process ends next.
    if (lost) return;
    sdl_x11_unwatch();
    sdl_window_close();
    SDL_Quit();
}
