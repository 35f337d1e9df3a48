#pragma once
// The window: opening it (titled, with its icon, sized to the desktop), and
// presenting the PC's screen in it, the text screen or, while graphics mode
// is open, the chart's framebuffer, scaled by a whole number and letterboxed.
// The picture goes to the window's surface and only its changed part is sent
// to the display, so a blinking cursor costs one cell.
#include <cstdint>

// A rectangle of output pixels.
struct SdlRect {
    int x, y, w, h;
};

// Where a `src_w` x `src_h` picture goes in an `out_w` x `out_h` output: the
// largest whole multiple that fits, centred; when not even 1x fits, the
// largest size that keeps the aspect.
SdlRect sdl_fit(int out_w, int out_h, int src_w, int src_h);
// The smallest rectangle holding every pixel in which `before` and `after`
// (w x h pixels, row by row) differ; w = 0 when none does.
SdlRect sdl_changed_rect(const uint32_t* before, const uint32_t* after, int w, int h);
// The chart's framebuffer (640 colour indexes a row, `lines` rows) as pixels
// 0xAARRGGBB through `palette` (16 RGB triples).
void sdl_graphics_render(const uint8_t* pixels, int lines, const uint8_t (*palette)[3], uint32_t* argb);
// The scale the window opens at: 2 when a 1280 x 960 window (the 640 x 480
// chart at 2x) fits the desktop's usable area, else 1.
int sdl_initial_scale(int usable_w, int usable_h);

// Opens the window; false with SDL's reason in `why` (kept until the next call).
bool sdl_window_open(const char** why);
void sdl_window_close();
// The open window, or null.
struct SDL_Window;
SDL_Window* sdl_window_handle();

// Shows the screen if what it shows changed (cells, cursor, the blink phases
// that matter, the framebuffer's generation). Presents are spaced at least a
// frame apart; one that comes too soon is put off (see sdl_window_next_wake_ms).
void sdl_window_present(int64_t now_ms);
// Draws the last picture again (after an expose or a resize).
void sdl_window_redraw();
// When the picture must next be refreshed without any input (a blink turning,
// a put-off present), or -1 when it can wait for input.
int64_t sdl_window_next_wake_ms();
// Window pixels per screen pixel, times 1024 (for mouse motion).
int sdl_window_scale_1024();
