// The headless front end: a script of input events, the screen read back,
// the virtual clock.
#include "frontend/headless/headless.h"

#include <cstring>
#include <deque>
#include <stdexcept>

#include "pc/clock.h"
#include "pc/cp437.h"
#include "pc/frontend.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/speaker.h"
#include "pc/video.h"

namespace {

enum class EventKind { key, ext, move, button, ctrl_break, quit, idle };

struct ScriptEvent {
    EventKind kind;
    int a, b;
};

// Plays the script into the PC layer, one event per wait for input.
struct HeadlessFrontend : Frontend {
    std::deque<ScriptEvent> script;
    uint8_t presented[kTextBytes] = {};
    int repaints = 0;
    int last_beep_hz = 0;

    void present() override {
        if (std::memcmp(presented, video_memory(), kTextBytes) != 0) {
            std::memcpy(presented, video_memory(), kTextBytes);
            ++repaints;
        }
    }

    void wait_input(int timeout_ms) override {
        if (pc_in_delay()) {
            clock_advance_ms(timeout_ms);
            return;
        }
        if (script.empty()) {
            if (timeout_ms == 0) return;
            throw std::runtime_error("headless: input script exhausted");
        }
        ScriptEvent e = script.front();
        script.pop_front();
        deliver(e);
    }

    void beep(int frequency_hz) override { last_beep_hz = frequency_hz; }

    static void deliver(const ScriptEvent& e) {
        switch (e.kind) {
            case EventKind::key: kb_push(e.a, 0); break;
            case EventKind::ext: kb_push(0, e.a); break;
            case EventKind::move: mousedrv_move(e.a, e.b); break;
            case EventKind::button: mousedrv_button(e.a, e.b != 0); break;
            case EventKind::ctrl_break: break_raise(); break;
            case EventKind::quit: quit_request_raise(); break;
            case EventKind::idle: clock_advance_ms(e.a); break;
        }
    }
};

HeadlessFrontend* headless = nullptr;

// The installed headless front end (installed on first use).
HeadlessFrontend& fe() {
    if (!headless) headless_install();
    return *headless;
}

// Appends one event to the script.
void append(EventKind kind, int a, int b = 0) { fe().script.push_back({kind, a, b}); }

// The cell of (row, col) in text memory; row and column are clamped to the screen.
const uint8_t* cell(int row, int col) {
    if (row < 0) row = 0;
    if (row >= kTextRows) row = kTextRows - 1;
    if (col < 0) col = 0;
    if (col >= kTextCols) col = kTextCols - 1;
    return video_memory() + (row * kTextCols + col) * 2;
}

}  // namespace

// Installs a fresh headless front end and puts the PC back to power-on.
void headless_install(bool mouse_present) {
    if (!headless) headless = new HeadlessFrontend;
    headless->script.clear();
    headless->repaints = 0;
    headless->last_beep_hz = 0;
    video_reset();
    std::memcpy(headless->presented, video_memory(), kTextBytes);
    kb_reset();
    mousedrv_power_on();
    mousedrv_set_present(mouse_present);
    clock_use_virtual(true);
    clock_set_fixed_now(-1);
    speaker_reset();
    gr_power_on(gr_screen());
    pc_set_frontend(headless);
}

// Removes the headless front end and returns to the real clock.
void headless_uninstall() {
    if (pc_frontend() == headless) pc_set_frontend(nullptr);
    clock_use_virtual(false);
}

void headless_key(int ascii) { append(EventKind::key, ascii); }
void headless_ext(int scan) { append(EventKind::ext, scan); }
void headless_text(const std::string& text) {
    for (unsigned char ch : text) append(EventKind::key, ch);
}
void headless_mouse_move(int dx_px, int dy_px) { append(EventKind::move, dx_px, dy_px); }
void headless_mouse_button(int button, bool pressed) {
    append(EventKind::button, button, pressed ? 1 : 0);
}
void headless_click(int button) {
    headless_mouse_button(button, true);
    headless_mouse_button(button, false);
}
void headless_ctrl_break() { append(EventKind::ctrl_break, 0); }
void headless_quit() { append(EventKind::quit, 0); }
void headless_idle(int ms) { append(EventKind::idle, ms); }
// Number of script events not yet delivered.
int headless_script_left() { return static_cast<int>(fe().script.size()); }

// Row `row` as UTF-8 text, 80 characters.
std::string headless_row(int row) { return headless_text_at(row, 0, kTextCols); }

// `count` cells from (row, col) on the same row, as UTF-8 text.
std::string headless_text_at(int row, int col, int count) {
    std::string out;
    for (int c = col; c < col + count && c < kTextCols; ++c) {
        char utf8[4];
        int n = cp437_to_utf8(cell(row, c)[0], utf8);
        out.append(utf8, static_cast<size_t>(n));
    }
    return out;
}

// The whole screen as UTF-8, one line per row.
std::string headless_screen() {
    std::string out;
    for (int r = 0; r < kTextRows; ++r) out += headless_row(r) + "\n";
    return out;
}

// The character byte of cell (row, col).
uint8_t headless_char(int row, int col) { return cell(row, col)[0]; }
// The attribute byte of cell (row, col).
uint8_t headless_attr(int row, int col) { return cell(row, col)[1]; }

// The hardware cursor: position, scan lines and visibility.
HeadlessCursor headless_cursor() {
    HeadlessCursor c{};
    bios_get_cursor(&c.row, &c.col);
    bios_get_cursor_shape(&c.start_line, &c.end_line);
    c.visible = bios_cursor_visible();
    return c;
}

// Presents that found a changed screen.
int headless_repaints() { return fe().repaints; }
// Frequency of the last beep in hertz, 0 when none.
int headless_last_beep_hz() { return fe().last_beep_hz; }
