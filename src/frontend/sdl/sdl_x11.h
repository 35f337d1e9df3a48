#pragma once
// What an X server can take away from under the window: the window itself
// (destroyed by another client, as `xdotool windowclose` does) and the whole
// display (the server gone or the connection broken). Either is taken as
// Quit, without Xlib's own messages or its exit: the program saves the
// profile and leaves, and the front end says why in one line.
#include <SDL.h>

// Watches the window when it is on X11 (nothing to do elsewhere).
void sdl_x11_watch(SDL_Window* window);
// Stops watching: Xlib's handlers are put back.
void sdl_x11_unwatch();
// True for an event that says the window was destroyed (it then raises the
// quit request).
bool sdl_x11_take_event(const SDL_Event& e);
// What was lost, for the front end's last line; null when nothing was. The
// window and SDL are then left as they are (the process ends next).
const char* sdl_x11_lost();
