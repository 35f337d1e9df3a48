// Xlib's error handlers while the window is on X11: an error about our
// window after another client destroyed it, or the loss of the connection,
// becomes the quit request instead of Xlib's message and exit(1).
#include "frontend/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

#include "pc/keyboard.h"

namespace {

struct X11Watch {
    bool active;
    Display* display;
    Window window;
    XErrorHandler found_error;
    XIOErrorHandler found_io_error;
    bool window_lost;
    bool display_lost;
    char why[160];
};

X11Watch xw = {};

void lose_window() {
    if (!xw.window_lost && !xw.display_lost)
        std::snprintf(xw.why, sizeof xw.why, "the window was closed from outside");
    xw.window_lost = true;
    quit_request_raise();
}

// Errors about the window once it is gone are expected (the program goes on
// drawing until it has left); any other error is Xlib's as before.
int on_error(Display* display, XErrorEvent* e) {
    const bool ours = e->resourceid == xw.window && (e->error_code == BadWindow || e->error_code == BadDrawable);
    if (ours || xw.window_lost || xw.display_lost) {
        lose_window();
        return 0;
    }
    return xw.found_error ? xw.found_error(display, e) : 0;
}

// The connection is gone. Xlib calls the exit handler next.
int on_io_error(Display* display) {
    if (!xw.display_lost)
        std::snprintf(xw.why, sizeof xw.why, "the connection to the display %s was lost", DisplayString(display));
    xw.display_lost = true;
    quit_request_raise();
    return 0;
}

// In place of Xlib's exit: the program goes on without the display and
// leaves through its own shut-down.
void on_io_exit(Display*, void*) {}

}  // namespace

void sdl_x11_watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (xw.active || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    xw = X11Watch{};
    xw.active = true;
    xw.display = info.info.x11.display;
    xw.window = info.info.x11.window;
    xw.found_error = XSetErrorHandler(on_error);
    xw.found_io_error = XSetIOErrorHandler(on_io_error);
    XSetIOErrorExitHandler(xw.display, on_io_exit, nullptr);
    // The destroy notice comes as a window-system event.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void sdl_x11_unwatch() {
    if (!xw.active) return;
    XSetErrorHandler(xw.found_error);
    XSetIOErrorHandler(xw.found_io_error);
    xw.active = false;
}

bool sdl_x11_take_event(const SDL_Event& e) {
    if (!xw.active || e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type != DestroyNotify || x.xdestroywindow.window != xw.window) return false;
    lose_window();
    return true;
}

const char* sdl_x11_lost() { return xw.window_lost || xw.display_lost ? xw.why : nullptr; }
