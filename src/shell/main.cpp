// The interactive program's entry: answers --help and --version, takes the
// program year (--year) and the front end (--window, --terminal), opens the
// front end and runs the program on it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/select.h"
#include "pc/clock.h"
#include "pc/message_text.h"
#include "shell/app_state.h"
#include "shell/program.h"

namespace {

const char kUsage[] =
    "Usage: quillby [--year YYYY] [--window | --terminal]\n"
    "Fish and game activity predictions, in an 80x25 text interface.\n"
    "On a desktop it opens a window; otherwise it runs in the terminal, which\n"
    "needs at least 80x25. Selections are kept in userpro.fil in the working\n"
    "directory. For scripts, use quillby-predict.\n"
    "\n"
    "  --year YYYY  the year of the predictions, 1900..2100 (default 1994); with TZ\n"
    "               unset the clock follows the US Eastern daylight-saving rule of\n"
    "               that year\n"
    "  --window     always open a window (fails when none can be opened)\n"
    "  --terminal   always run in the terminal\n"
    "  --help       show this text\n"
    "  --version    show the version\n";

int usage_error(const std::string& why) {
    std::fprintf(stderr, "quillby: %s (see quillby --help)\n", why.c_str());
    return 2;
}

// A year of 1900..2100 in `text`; false for anything else.
bool parse_year(const char* text, int& year) {
    if (std::strlen(text) != 4) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    year = std::atoi(text);
    return year >= 1900 && year <= 2100;
}

}  // namespace

int main(int argc, char** argv) {
    FrontendKind kind = FrontendKind::automatic;
    bool have_kind = false, have_year = false;
    int year = program_year;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (arg == "--version") {
            std::printf("quillby %s\n", QB_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (arg == "--window" || arg == "--terminal") {
            if (have_kind) return usage_error("give one of --window and --terminal");
            have_kind = true;
            kind = arg == "--window" ? FrontendKind::window : FrontendKind::terminal;
            continue;
        }
        if (arg == "--year" || arg.rfind("--year=", 0) == 0) {
            if (have_year) return usage_error("--year given twice");
            const bool inline_value = arg != "--year";
            if (!inline_value && i + 1 >= argc) return usage_error("--year needs a value");
            const char* value = inline_value ? argv[i] + 7 : argv[++i];
            if (!parse_year(value, year))
                return usage_error("--year wants a year of 1900..2100, got " + message_quoted(value));
            have_year = true;
            continue;
        }
        return usage_error("unknown option " + message_quoted(arg));
    }
    AppState app = initial_app_state(year);
    clock_read_tz();
    const char* why = "";
    if (!frontend_open(kind, &why)) {
        std::fprintf(stderr, "quillby: %s\n", why);
        return 2;
    }
    int rc = quillby_main(app);
    frontend_close();
    return rc;
}
