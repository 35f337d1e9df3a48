// The window and what it shows: the text screen drawn by the VGA's rules,
// scaled by a whole number into the window's surface, letterboxed in black,
// and sent to the display only where it changed.
#include "frontend/sdl/sdl_window.h"

#include <SDL.h>
#include <cstring>
#include <string>

#include "frontend/sdl/sdl_icon.h"
#include "frontend/sdl/sdl_text.h"
#include "pc/fonts.h"
#include "pc/graphics.h"
#include "pc/palette.h"
#include "pc/video.h"

namespace {

constexpr int kScreenWidthPx = 640;
constexpr int kScreenMaxHeightPx = 480;   // the chart's screen; the text screen is 400
constexpr int kTitleBarPx = 40;           // room left for the window's frame above it
constexpr int kMinFrameMs = 16;           // presents at most about 60 times a second
constexpr int kIconPx = 64;

// What is on the window now, to tell whether the PC's screen changed.
struct Shown {
    bool valid;
    bool graphics;                        // the chart's screen, else the text screen
    uint32_t generation;                  // graphics: the framebuffer's generation shown
    uint8_t cells[kTextBytes];
    TextView view;
    bool has_blink;
    bool cursor_enabled;                  // the cursor is on the screen, so it blinks
    int lines;                            // picture height in screen pixels
    int64_t ms;                           // the time whose blink phases it shows
};

struct WindowState {
    SDL_Window* window;
    SDL_Surface* picture;                 // wraps `frame`
    Shown shown;
    bool pending;                         // a change waits for its frame
    bool full;                            // the whole window must be drawn again
    int64_t last_present_ms;
    uint32_t frame[kScreenWidthPx * kScreenMaxHeightPx];      // what is shown
    uint32_t previous[kScreenWidthPx * kScreenMaxHeightPx];   // what was shown before
};

WindowState* ws = nullptr;
std::string open_error;

// The text screen's view now: cursor position and lines, blink phases;
// `*cursor_enabled`: the cursor shows (in the lit half of its blink).
TextView text_view_now(int64_t now_ms, bool* cursor_enabled) {
    TextView v{};
    bios_get_cursor(&v.cursor_row, &v.cursor_col);
    int start, end;
    bios_get_cursor_shape(&start, &end);
    text_cursor_lines(start, end, bios_video_mode() == 7 ? 14 : 8, &v.cursor_top_px, &v.cursor_bottom_px);
    bool on_screen = v.cursor_row >= 0 && v.cursor_row < kTextRows && v.cursor_col >= 0 && v.cursor_col < kTextCols;
    bool shown = bios_cursor_visible() && on_screen && v.cursor_top_px <= v.cursor_bottom_px;
    *cursor_enabled = shown;
    v.cursor_on = shown && text_cursor_blink_on(now_ms);
    if (!shown) v.cursor_row = v.cursor_col = v.cursor_top_px = v.cursor_bottom_px = 0;
    v.blink_on = text_blink_on(now_ms);
    return v;
}

bool same_view(const TextView& a, const TextView& b, bool blink_matters) {
    return a.cursor_row == b.cursor_row && a.cursor_col == b.cursor_col && a.cursor_top_px == b.cursor_top_px &&
           a.cursor_bottom_px == b.cursor_bottom_px && a.cursor_on == b.cursor_on &&
           (!blink_matters || a.blink_on == b.blink_on);
}

// Copies `src` (screen pixels) of the picture onto the window at scale `fit`.
void blit(const SdlRect& fit, SDL_Surface* surface, const SdlRect& src) {
    SDL_Rect s = {src.x, src.y, src.w, src.h};
    SDL_Rect d = {fit.x + src.x * fit.w / kScreenWidthPx, fit.y + src.y * fit.h / ws->shown.lines,
                  src.w * fit.w / kScreenWidthPx, src.h * fit.h / ws->shown.lines};
    SDL_BlitScaled(ws->picture, &s, surface, &d);
}

// Sends the picture to the window: all of it after a resize, an expose or a
// change of size, else only the rectangle `changed` of it.
void show(const SdlRect& changed) {
    SDL_Surface* surface = SDL_GetWindowSurface(ws->window);
    if (!surface) return;
    SdlRect fit = sdl_fit(surface->w, surface->h, kScreenWidthPx, ws->shown.lines);
    if (fit.w <= 0 || fit.h <= 0) return;
    bool whole_multiple = fit.w % kScreenWidthPx == 0;
    if (ws->full || !whole_multiple) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        blit(fit, surface, {0, 0, kScreenWidthPx, ws->shown.lines});
        SDL_UpdateWindowSurface(ws->window);
        ws->full = false;
        return;
    }
    if (changed.w <= 0 || changed.h <= 0) return;
    blit(fit, surface, changed);
    int scale = fit.w / kScreenWidthPx;
    SDL_Rect d = {fit.x + changed.x * scale, fit.y + changed.y * scale, changed.w * scale, changed.h * scale};
    SDL_UpdateWindowSurfaceRects(ws->window, &d, 1);
}

// Starts a picture of `lines` lines: a new size or kind is drawn whole.
void begin_picture(bool graphics, int lines, int64_t now_ms) {
    if (ws->shown.lines != lines || ws->shown.graphics != graphics) ws->full = true;
    ws->shown.graphics = graphics;
    ws->shown.lines = lines;
    ws->shown.valid = true;
    ws->shown.ms = now_ms;
    std::memcpy(ws->previous, ws->frame, sizeof ws->frame);
}

// Draws the text screen into the picture and shows what changed.
void present_text(const TextView& view, bool cursor_enabled, int64_t now_ms) {
    begin_picture(false, kTextHeightPx, now_ms);
    std::memcpy(ws->shown.cells, video_memory(), kTextBytes);
    ws->shown.view = view;
    ws->shown.cursor_enabled = cursor_enabled;
    ws->shown.has_blink = text_has_blink(ws->shown.cells);
    text_render(ws->shown.cells, font_8x16, pc_palette_rgb, view, ws->frame);
    show(sdl_changed_rect(ws->previous, ws->frame, kScreenWidthPx, kTextHeightPx));
}

// Draws the chart's framebuffer into the picture and shows what changed.
void present_graphics(int lines, int64_t now_ms) {
    begin_picture(true, lines, now_ms);
    ws->shown.generation = gr_generation(gr_screen());
    ws->shown.has_blink = ws->shown.cursor_enabled = false;
    sdl_graphics_render(gr_pixels(gr_screen()), lines, pc_palette_rgb, ws->frame);
    show(sdl_changed_rect(ws->previous, ws->frame, kScreenWidthPx, lines));
}

// Sets the window's icon from the drawing.
void set_icon() {
    static uint32_t pixels[kIconPx * kIconPx];
    sdl_icon_draw(kIconPx, pixels);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, kIconPx, kIconPx, 32, kIconPx * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(ws->window, s);
    SDL_FreeSurface(s);
}

}  // namespace

// The largest whole multiple of the picture that fits, centred.
SdlRect sdl_fit(int out_w, int out_h, int src_w, int src_h) {
    if (out_w <= 0 || out_h <= 0 || src_w <= 0 || src_h <= 0) return {0, 0, 0, 0};
    int scale = out_w / src_w < out_h / src_h ? out_w / src_w : out_h / src_h;
    int w, h;
    if (scale >= 1) {
        w = src_w * scale;
        h = src_h * scale;
    } else if (static_cast<long>(out_w) * src_h <= static_cast<long>(out_h) * src_w) {
        w = out_w;
        h = static_cast<int>(static_cast<long>(out_w) * src_h / src_w);
    } else {
        h = out_h;
        w = static_cast<int>(static_cast<long>(out_h) * src_w / src_h);
    }
    return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

// 2 when the chart at 2x and the window's frame fit the desktop, else 1.
int sdl_initial_scale(int usable_w, int usable_h) {
    return usable_w >= 2 * kScreenWidthPx && usable_h >= 2 * kScreenMaxHeightPx + kTitleBarPx ? 2 : 1;
}

// The smallest rectangle holding every pixel in which `before` and `after`
// (w x h, row by row) differ; empty when none does.
SdlRect sdl_changed_rect(const uint32_t* before, const uint32_t* after, int w, int h) {
    int top = -1, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* a = before + static_cast<size_t>(y) * w;
        const uint32_t* b = after + static_cast<size_t>(y) * w;
        if (std::memcmp(a, b, static_cast<size_t>(w) * sizeof *a) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        int x0 = 0, x1 = w - 1;
        while (a[x0] == b[x0]) ++x0;
        while (a[x1] == b[x1]) --x1;
        if (x0 < left) left = x0;
        if (x1 > right) right = x1;
    }
    if (top < 0) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

// The framebuffer's colour indexes through the palette.
void sdl_graphics_render(const uint8_t* pixels, int lines, const uint8_t (*palette)[3], uint32_t* argb) {
    uint32_t colour[16];
    for (int i = 0; i < 16; ++i)
        colour[i] = 0xFF000000u | (uint32_t{palette[i][0]} << 16) | (uint32_t{palette[i][1]} << 8) | palette[i][2];
    const size_t count = static_cast<size_t>(lines) * kScreenWidthPx;
    for (size_t i = 0; i < count; ++i) argb[i] = colour[pixels[i] & 15];
}

// Opens the window and the picture's surface.
bool sdl_window_open(const char** why) {
    if (ws) return true;
    ws = new WindowState{};
    SDL_Rect usable = {0, 0, kScreenWidthPx, kScreenMaxHeightPx};
    SDL_GetDisplayUsableBounds(0, &usable);
    int scale = sdl_initial_scale(usable.w, usable.h);
    ws->window = SDL_CreateWindow("Quillby", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidthPx * scale,
                                  kScreenMaxHeightPx * scale, SDL_WINDOW_RESIZABLE);
    if (ws->window)
        ws->picture = SDL_CreateRGBSurfaceWithFormatFrom(ws->frame, kScreenWidthPx, kScreenMaxHeightPx, 32,
                                                         kScreenWidthPx * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!ws->picture || !SDL_GetWindowSurface(ws->window)) {
        open_error = SDL_GetError();
        *why = open_error.c_str();
        sdl_window_close();
        return false;
    }
    SDL_SetSurfaceBlendMode(ws->picture, SDL_BLENDMODE_NONE);
    SDL_SetWindowMinimumSize(ws->window, kScreenWidthPx / 2, kTextHeightPx / 2);
    set_icon();
    SDL_ShowCursor(SDL_DISABLE);
    ws->full = true;
    bool cursor_enabled = false;
    TextView view = text_view_now(0, &cursor_enabled);
    present_text(view, cursor_enabled, 0);
    return true;
}

SDL_Window* sdl_window_handle() { return ws ? ws->window : nullptr; }

// Closes the window.
void sdl_window_close() {
    if (!ws) return;
    if (ws->picture) SDL_FreeSurface(ws->picture);
    if (ws->window) SDL_DestroyWindow(ws->window);
    delete ws;
    ws = nullptr;
}

// Presents the screen when it changed, at most once a frame.
void sdl_window_present(int64_t now_ms) {
    if (!ws) return;
    bool graphics = gr_active(gr_screen());
    int lines = graphics ? gr_max_y(gr_screen()) + 1 : kTextHeightPx;
    if (lines < 1 || lines > kScreenMaxHeightPx) lines = kScreenMaxHeightPx;
    bool cursor_enabled = false;
    TextView view = text_view_now(now_ms, &cursor_enabled);
    bool same = ws->shown.valid && ws->shown.graphics == graphics && ws->shown.lines == lines;
    if (same && graphics) {
        same = ws->shown.generation == gr_generation(gr_screen());
    } else if (same) {
        same = std::memcmp(ws->shown.cells, video_memory(), kTextBytes) == 0 &&
               cursor_enabled == ws->shown.cursor_enabled && same_view(view, ws->shown.view, ws->shown.has_blink);
    }
    if (same) {
        ws->pending = false;
        ws->shown.ms = now_ms;   // what is shown is right for now, too
        return;
    }
    if (now_ms - ws->last_present_ms < kMinFrameMs && now_ms >= ws->last_present_ms) {
        ws->pending = true;
        return;
    }
    ws->pending = false;
    ws->last_present_ms = now_ms;
    if (graphics)
        present_graphics(lines, now_ms);
    else
        present_text(view, cursor_enabled, now_ms);
}

// Draws the whole picture again.
void sdl_window_redraw() {
    if (!ws || !ws->shown.valid) return;
    ws->full = true;
    show({0, 0, 0, 0});
}

// The put-off present, or the first blink change after the picture shown.
int64_t sdl_window_next_wake_ms() {
    if (!ws) return -1;
    if (ws->pending) return ws->last_present_ms + kMinFrameMs;
    if (ws->shown.has_blink || ws->shown.cursor_enabled) return text_next_blink_ms(ws->shown.ms);
    return -1;
}

// Window pixels per screen pixel of the picture shown, times 1024.
int sdl_window_scale_1024() {
    if (!ws || !ws->window) return 1024;
    int win_w = 0, win_h = 0;
    SDL_GetWindowSize(ws->window, &win_w, &win_h);
    SdlRect r = sdl_fit(win_w, win_h, kScreenWidthPx, ws->shown.lines > 0 ? ws->shown.lines : kTextHeightPx);
    int scale = r.w * 1024 / kScreenWidthPx;
    return scale < 1 ? 1 : scale;
}
