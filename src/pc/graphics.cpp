// The graphics library: drivers, opening and closing graphics mode, results,
// the framebuffer, lines, rectangles, bars and pixels.
#include "pc/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/graphics_plot.h"

namespace {

// Line patterns of kGrSolidLine .. kGrDashedLine.
constexpr unsigned kPatterns[4] = {0xFFFF, 0xCCCC, 0xF8E4, 0xF8F8};

// The lower bound of the screen is gc.lines, not the buffer height, so in a 200-line mode y = 200
// counts as outside although the buffer can hold more rows.
bool inside(const GrContext& gc, int x, int y) { return x >= 0 && x < kGrWidthPx && y >= 0 && y < gc.lines; }

// The drawing settings back to their defaults (the text style too, the
// installed fonts kept).
void settings_defaults(GrContext& gc) {
    gc.color = 15;
    gc.write_mode = kGrCopyPut;
    gc.cur_x = gc.cur_y = 0;
    gc.line_pattern = 0xFFFF;
    gc.line_thickness = kGrNormWidth;
    gc.fill_pattern = kGrSolidFill;
    gc.fill_color = 15;
    gc.text = GrTextStyle{};
}

void clear_captions(GrContext& gc) {
    std::memset(gc.captions, 0, sizeof gc.captions);
    gr_changed(gc);
}

}  // namespace

// ---- Setting up ------------------------------------------------------------

GrContext& gr_screen() {
    // Allocated once on the first call and never deleted, so the reference stays valid even while
    // other static objects are destroyed at exit.
    static GrContext* const screen = new GrContext();
    return *screen;
}

void gr_power_on(GrContext& gc) {
    gc.active = false;
    gc.lines = kGrMaxHeightPx;
    gc.adapter_lines = kGrMaxHeightPx;
    std::memset(gc.driver_installed, 0, sizeof gc.driver_installed);
    std::memset(gc.font_installed, 0, sizeof gc.font_installed);
    gc.result = kGrOk;
    gc.generation = 0;
    settings_defaults(gc);
    std::memset(gc.pixels, 0, sizeof gc.pixels);
    clear_captions(gc);
}

// A rejected number changes nothing. An accepted one takes effect at the next gr_init; a mode
// already open keeps its height.
bool gr_select_adapter_lines(GrContext& gc, int lines) {
    if (lines != 480 && lines != 350 && lines != 200 && lines != 0) return false;
    gc.adapter_lines = lines;
    // While graphics is closed the height follows the adapter, so gr_max_y gives 349 after
    // selecting 350. Selecting 0 keeps the former height, as gr_max_y would otherwise return -1.
    if (!gc.active && lines != 0) gc.lines = lines;
    return true;
}

int gr_install_driver(GrContext& gc, int driver) {
    // Slot 0 stands for kGrEgaVga and slot 1 for kGrCga; gr_init looks the driver up with the same
    // mapping.
    if (driver == kGrEgaVga) gc.driver_installed[0] = true;
    else if (driver == kGrCga) gc.driver_installed[1] = true;
    else return kGrInvalidDriver;
    return driver;
}

int gr_install_font(GrContext& gc, int font) {
    if (font < kGrTriplexFont || font > kGrSansSerifFont) return kGrInvalidFont;
    gc.font_installed[font] = true;
    return font;
}

void gr_init(GrContext& gc, int driver, int mode, const char* /*driver_path*/) {
    // An open mode is closed before the arguments are checked, so a call that fails below leaves
    // graphics closed, with the old pixels still in the buffer.
    if (gc.active) gr_close(gc);
    int adapter = gc.adapter_lines;
    int lines = 0;
    // Detection ignores `mode` and derives driver and height from the adapter: 350 lines gives
    // kGrEgaVga with 350, 200 gives kGrCga with 200.
    if (driver == kGrDetect) {
        if (adapter == 0) return gr_fail(gc, kGrNotDetected);
        driver = adapter == 200 ? kGrCga : kGrEgaVga;
        lines = adapter;
    } else if (driver == kGrCga) {
        if (mode != kGrCgaHi) return gr_fail(gc, kGrInvalidMode);
        lines = 200;
    } else if (driver == kGrEgaVga) {
        if (mode != kGrEgaHi && mode != kGrVgaHi) return gr_fail(gc, kGrInvalidMode);
        lines = mode == kGrVgaHi ? 480 : 350;
    } else {
        return gr_fail(gc, kGrInvalidDriver);
    }
    if (!gc.driver_installed[driver == kGrCga ? 1 : 0]) return gr_fail(gc, kGrDriverNotFound);
    // A kGrEgaVga mode must not be taller than the adapter: kGrVgaHi (480) fails on a 350-line
    // adapter, while kGrEgaHi (350) works on a 480-line one. kGrCga opens on any adapter other
    // than 0. A missing driver is reported ahead of this mismatch.
    if (adapter == 0 || (driver == kGrEgaVga && lines > adapter)) return gr_fail(gc, kGrNotDetected);
    // The context is set up only from here on, once every check has passed. Opening also drops a
    // pending result from an earlier failure.
    gc.active = true;
    gc.lines = lines;
    gc.result = kGrOk;
    settings_defaults(gc);
    std::memset(gc.pixels, 0, sizeof gc.pixels);
    clear_captions(gc);
}

int gr_result(GrContext& gc) {
    int r = gc.result;
    gc.result = kGrOk;
    return r;
}

const char* gr_error_message(int code) {
    switch (code) {
        case kGrOk: return "No error";
        case kGrNoInitGraph: return "Graphics mode is not open";
        case kGrNotDetected: return "No graphics adapter detected";
        case kGrDriverNotFound: return "The adapter's graphics driver is not installed";
        case kGrInvalidDriver: return "Invalid graphics driver";
        case kGrFontNotFound: return "Font not installed";
        case kGrInvalidMode: return "Invalid graphics mode for the driver";
        case kGrError: return "Invalid graphics argument";
        case kGrInvalidFont: return "Invalid font number";
        default: return "Unknown graphics error";
    }
}

// Only the active flag changes; settings, captions and height stay. Closing twice is harmless, and
// the second call does not report a change.
void gr_close(GrContext& gc) {
    if (!gc.active) return;
    gc.active = false;
    gr_changed(gc);
}

// ---- The screen -------------------------------------------------------------

bool gr_active(const GrContext& gc) { return gc.active; }
int gr_max_x(const GrContext&) { return kGrWidthPx - 1; }
int gr_max_y(const GrContext& gc) { return gc.lines - 1; }
const uint8_t* gr_pixels(const GrContext& gc) { return gc.pixels; }
uint32_t gr_generation(const GrContext& gc) { return gc.generation; }

// Colour, line and fill styles, write mode and captions survive a clear, unlike after gr_init.
void gr_clear(GrContext& gc) {
    if (!gr_require_active(gc)) return;
    std::memset(gc.pixels, 0, sizeof gc.pixels);
    gc.cur_x = gc.cur_y = 0;
    gr_changed(gc);
}

// ---- Drawing state ----------------------------------------------------------

void gr_set_color(GrContext& gc, int color) {
    if (color < 0 || color > 15) return gr_fail(gc, kGrError);
    gc.color = color;
}

int gr_get_color(const GrContext& gc) { return gc.color; }

void gr_set_write_mode(GrContext& gc, int mode) {
    if (mode != kGrCopyPut && mode != kGrXorPut) return gr_fail(gc, kGrError);
    gc.write_mode = mode;
}

void gr_set_line_style(GrContext& gc, int style, unsigned pattern, int thickness) {
    if (style < kGrSolidLine || style > kGrUserBitLine || (thickness != kGrNormWidth && thickness != kGrThickWidth))
        return gr_fail(gc, kGrError);
    // The range check above must come first, because the style indexes kPatterns directly. A user
    // pattern is cut to its low 16 bits, so 0x1F0F0 becomes 0xF0F0.
    gc.line_pattern = style == kGrUserBitLine ? (pattern & 0xFFFF) : kPatterns[style];
    gc.line_thickness = thickness;
}

void gr_set_fill_style(GrContext& gc, int pattern, int color) {
    if ((pattern != kGrEmptyFill && pattern != kGrSolidFill) || color < 0 || color > 15) return gr_fail(gc, kGrError);
    gc.fill_pattern = pattern;
    gc.fill_color = color;
}

// The position is not checked against the screen, so a line may start or end outside it.
void gr_move_to(GrContext& gc, int x, int y) {
    gc.cur_x = x;
    gc.cur_y = y;
}

int gr_get_x(const GrContext& gc) { return gc.cur_x; }
int gr_get_y(const GrContext& gc) { return gc.cur_y; }

// ---- Drawing ----------------------------------------------------------------

void gr_line(GrContext& gc, int x1, int y1, int x2, int y2) {
    if (!gr_require_active(gc)) return;
    // Set by the callback when a pixel is delivered, so a line that yields none does not report a
    // change and front ends need not redraw.
    bool any = false;
    gr_raster_line(gc, x1, y1, x2, y2, gc.line_pattern, gc.line_thickness, [&](int x, int y) {
        gr_plot(gc, x, y);
        any = true;
    });
    if (any) gr_changed(gc);
}

void gr_line_to(GrContext& gc, int x, int y) {
    // The line has to be drawn before the move, since it starts at the old position.
    gr_line(gc, gc.cur_x, gc.cur_y, x, y);
    gr_move_to(gc, x, y);
}

// From (10, 20), an offset of (5, -3) draws to (15, 17) and leaves the position there.
void gr_line_rel(GrContext& gc, int dx, int dy) { gr_line_to(gc, gc.cur_x + dx, gc.cur_y + dy); }

void gr_rectangle(GrContext& gc, int left, int top, int right, int bottom) {
    if (!gr_require_active(gc)) return;
    // The four sides share their corners: gathered first, each pixel drawn once.
    std::vector<uint32_t> keys;
    // A pixel's key is its index in the framebuffer: (2, 1) gives 1 * 640 + 2 = 642. Two sides
    // meeting at a corner yield equal keys, which lets duplicates be recognised; in XOR mode a
    // corner plotted twice would cancel itself.
    auto add = [&](int x, int y) { keys.push_back(static_cast<uint32_t>(y * kGrWidthPx + x)); };
    const unsigned pattern = gc.line_pattern;
    const int thickness = gc.line_thickness;
    gr_raster_line(gc, left, top, right, top, pattern, thickness, add);
    gr_raster_line(gc, right, top, right, bottom, pattern, thickness, add);
    gr_raster_line(gc, right, bottom, left, bottom, pattern, thickness, add);
    gr_raster_line(gc, left, bottom, left, top, pattern, thickness, add);
    gr_plot_keys(gc, keys);
}

void gr_bar(GrContext& gc, int left, int top, int right, int bottom) {
    if (!gr_require_active(gc)) return;
    // Corners may come in any order. They must be sorted before clipping, because the emptiness
    // test below takes left > right to mean off-screen: 700..800 clips to 700..639 and draws
    // nothing, while -5..3 clips to 0..3, four bytes a row.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, kGrWidthPx - 1);
    bottom = std::min(bottom, gc.lines - 1);
    if (left > right || top > bottom) return;
    // An empty fill still writes: it paints colour 0 over the area instead of leaving the pixels
    // alone.
    uint8_t c = static_cast<uint8_t>(gc.fill_pattern == kGrEmptyFill ? 0 : gc.fill_color);
    for (int y = top; y <= bottom; ++y)
        std::memset(&gc.pixels[y * kGrWidthPx + left], c, static_cast<size_t>(right - left + 1));
    gr_changed(gc);
}

void gr_put_pixel(GrContext& gc, int x, int y, int color) {
    if (!gr_require_active(gc)) return;
    if (!inside(gc, x, y)) return;
    // Out-of-range colours wrap here instead of failing as in gr_set_color: 17 is stored as 1.
    gc.pixels[y * kGrWidthPx + x] = static_cast<uint8_t>(color & 15);
    gr_changed(gc);
}

int gr_get_pixel(const GrContext& gc, int x, int y) {
    // The active flag is not consulted, so pixels can be read after gr_close. A result of 0 may
    // mean either a colour 0 pixel or a point outside.
    if (!inside(gc, x, y)) return 0;
    return gc.pixels[y * kGrWidthPx + x];
}

// ---- Captions ---------------------------------------------------------------

void gr_set_caption(GrContext& gc, int slot, const char* text) {
    if (slot < 0 || slot > 1) return;
    // Text too long for the slot is cut and still terminated; null stores an empty caption.
    // Captions can be set while graphics is closed, but the next gr_init clears them.
    std::snprintf(gc.captions[slot], sizeof gc.captions[slot], "%s", text ? text : "");
    gr_changed(gc);
}

// The pointer leads into the context, so its text changes with the next gr_set_caption on that
// slot.
const char* gr_caption(const GrContext& gc, int slot) { return slot < 0 || slot > 1 ? "" : gc.captions[slot]; }
