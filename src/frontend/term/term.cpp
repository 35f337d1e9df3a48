// The terminal front end: locale, curses set-up and ending, and the Frontend
// that the PC layer calls.
#include "frontend/term/term.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <langinfo.h>
#include <string>
#include <unistd.h>

#include "frontend/term/term_display.h"
#include "frontend/term/term_input.h"
#include "frontend/term/term_signals.h"
#include "frontend/term/term_tty.h"
#include "pc/frontend.h"
#include "pc/mouse.h"

namespace {

// Any-motion mouse tracking with SGR reports, and its undoing.
constexpr const char* kMouseOn = "\033[?1003h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1003l\033[?1006l\033[?1002l\033[?1000l";
// Alt+key sent as Escape and the key (xterm's metaSendsEscape), the user's
// setting saved before and restored after; other terminals ignore these.
constexpr const char* kAltKeysOn = "\033[?1036s\033[?1036h";
constexpr const char* kAltKeysOff = "\033[?1036r";

// Shows the PC through the terminal.
struct TermFrontend : Frontend {
    void present() override {
        term_signals_hold_stop(true);
        term_display_present();
        term_signals_hold_stop(false);
    }
    void wait_input(int timeout_ms) override { term_input_wait(timeout_ms); }
    void beep(int /*frequency_hz*/) override { term_display_beep(); }
};

struct TermState {
    bool active;
    bool atexit_done;
    SCREEN* screen;
    FILE* out;
    bool mouse;
    TermFrontend frontend;
};

TermState ts;

// True when the character type of the locale is UTF-8.
bool codeset_is_utf8() {
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

// Takes the user's character type; when it is not UTF-8, a UTF-8 one so that
// the box characters still show. Numbers and messages keep the C locale.
bool choose_locale() {
    if (std::setlocale(LC_CTYPE, "") && codeset_is_utf8()) return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name) && codeset_is_utf8()) return true;
    std::setlocale(LC_CTYPE, "C");
    return false;
}

// A terminfo string without its padding marks ($<...>), or "" when absent.
std::string cap(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return "";
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* e = std::strchr(p, '>');
            if (e) {
                p = e;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

// Run at exit: give the terminal back if the program did not.
void at_exit() { term_uninstall(); }

// Undoes a half-done install.
void abandon() {
    if (ts.screen) {
        endwin();
        delscreen(ts.screen);
        ts.screen = nullptr;
    }
    if (ts.out) {
        std::fclose(ts.out);
        ts.out = nullptr;
    }
    term_tty_restore(false);
    term_signals_remove();
}

}  // namespace

// Takes the terminal and installs the front end.
bool term_install(const char** why) {
    const char* dummy;
    if (!why) why = &dummy;
    if (ts.active) return true;
    if (!isatty(0) || !isatty(1)) {
        *why = "standard input and output are not a terminal";
        return false;
    }
    bool utf8 = choose_locale();
    std::fflush(stdout);
    std::fflush(stderr);
    if (!term_signals_install()) {
        *why = "can't install the signal handlers";
        term_signals_remove();
        return false;
    }
    if (!term_tty_take(0, 1)) {
        *why = "can't read the terminal's settings";
        term_signals_remove();
        return false;
    }
    int out_fd = dup(term_tty_out_fd());
    ts.out = out_fd >= 0 ? fdopen(out_fd, "w") : nullptr;
    if (!ts.out) {
        *why = "can't open the terminal for output";
        abandon();
        return false;
    }
    set_escdelay(25);
    ts.screen = newterm(nullptr, ts.out, stdin);
    if (!ts.screen) {
        *why = "the terminal type (TERM) is unknown to curses";
        abandon();
        return false;
    }
    set_term(ts.screen);
    if (cap("cup").empty()) {
        *why = "the terminal can't place the cursor (TERM names a terminal without cursor addressing)";
        abandon();
        return false;
    }
    raw();
    noecho();
    nonl();
    typeahead(-1);
    intrflush(stdscr, FALSE);
    curs_set(0);
    if (has_colors()) start_color();

    std::string rmcup = cap("rmcup"), smcup = cap("smcup");
    ts.mouse = !cap("kmous").empty();
    std::string leave = std::string(ts.mouse ? kMouseOff : "") + kAltKeysOff + cap("sgr0") + cap("Se") +
                        cap("cnorm") + rmcup;
    std::string enter = smcup + (ts.mouse ? kMouseOn : "") + kAltKeysOn;
    term_tty_set_sequences(leave.c_str(), enter.c_str());
    term_tty_save_program_modes();

    term_display_init(utf8, term_input_await_da1);
    term_input_init(0);
    if (ts.mouse) term_tty_write(kMouseOn);
    term_tty_write(kAltKeysOn);
    mousedrv_set_present(ts.mouse);
    pc_set_frontend(&ts.frontend);
    ts.active = true;
    if (!ts.atexit_done) {
        std::atexit(at_exit);
        ts.atexit_done = true;
    }
    return true;
}

// Gives the terminal back as found, then writes out the held-back output.
void term_uninstall() {
    if (!ts.active) return;
    ts.active = false;
    if (pc_frontend() == &ts.frontend) pc_set_frontend(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    if (ts.mouse) term_tty_write(kMouseOff);
    term_tty_write(kAltKeysOff);
    std::string se = cap("Se");
    if (!se.empty()) term_tty_write(se.c_str());
    endwin();
    delscreen(ts.screen);
    ts.screen = nullptr;
    std::fclose(ts.out);
    ts.out = nullptr;
    term_tty_restore(false);
    term_signals_remove();
}
