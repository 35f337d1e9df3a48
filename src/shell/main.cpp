// The interactive program's entry: chooses the front end, installs it and runs
// the program on it. The program takes no arguments.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "frontend/term/term.h"
#include "pc/clock.h"
#include "shell/program.h"

namespace {

const char kUsage[] =
    "Usage: quillby\n"
    "Fish and game activity predictions for 1994, in an 80x25 text interface.\n"
    "Run it in a terminal of at least 80x25. Selections are kept in userpro.fil\n"
    "in the working directory. For scripts, use quillby-predict.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[1], "--version") == 0) {
            std::puts("quillby 1.0");
            return 0;
        }
        std::fprintf(stderr, "quillby: takes no arguments (see quillby --help)\n");
        return 2;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "quillby: Quillby needs a terminal; for scripts and pipes use quillby-predict\n");
        return 2;
    }
    clock_init_tz();
    const char* why = "";
    if (!term_install(&why)) {
        std::fprintf(stderr, "quillby: can't use this terminal: %s\n", why);
        return 2;
    }
    int rc = quillby_main();
    term_uninstall();
    return rc;
}
