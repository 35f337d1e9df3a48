// Every argument that a message echoes reaches the terminal escaped: no
// program ever prints a control byte, a C1 or bidi control, or invalid UTF-8
// that the user typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tool_run.h"

namespace {

// One of each kind of raw byte, between letters.
const std::string kPayload = "A\x1b[2JB\x7f" "C\xc2\x9b" "D\x9b" "E\xe2\x80\xae" "F\xff" "G";
const std::string kShown = "A\\x1B[2JB\\x7FC\\u{9B}D\\x9BE\\u{202E}F\\xFFG";

// What a line on a terminal may hold: printable ASCII and valid UTF-8 of
// neither C1 nor bidi controls; the one line end at the end.
bool safe_line(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            if (i + 1 != text.size()) return false;
            continue;
        }
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) continue;
        size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        if (n == 0 || i + n > text.size()) return false;
        uint32_t cp = c & (0x7f >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xc0) != 0x80) return false;
            cp = cp << 6 | (cc & 0x3f);
        }
        if ((cp >= 0x80 && cp <= 0x9f) || (cp >= 0x200e && cp <= 0x200f) || (cp >= 0x2028 && cp <= 0x202e) ||
            (cp >= 0x2066 && cp <= 0x2069))
            return false;
        i += n - 1;
    }
    return true;
}

TEST(EscapedMessages, EveryArgumentThatEchoes) {
    const std::string p = kPayload;
    std::vector<std::vector<std::string>> cases = {
        {p},
        {"--" + p + "=1"},
        {"--at", p, "--date", "06-21"},
        {"--at", "4016,7653", "--date", p},
        {"--at", "4016,7653", "--date", "06-21", "--year", p},
        {"--at", "4016,7653", "--date", "06-21", "--format", p},
        {"--at", "4016,7653", "--date", "06-21", "--what", p},
        {"--at", "4016,7653", "--date", "06-21", "--what", "events," + p},
        {"--station", p, "--date", "06-21"},
        {"--station", "Reedy Point", "--date", "06-21", "--tide", p},
        {"--station", "Reedy Point", "--date", "06-21", "--kind", p},
        {"--place", p, "--date", "06-21"},
        {"--place", "Erie, " + p, "--date", "06-21"},
        {"--place-id", p, "--date", "06-21"},
        {"--all-places", "--date", "06-21", "--jobs", p},
        {"--at", "4016,7653", "--date", "06-21", "--print", p, "--out", "x.prn"},
        {"--at", "4016,7653", "--date", "06-21", "--png", "/nonexistent/" + p + "/c.png"},
        {"--at", "4016,7653", "--date", "06-21", "--print", "46", "--out", "/nonexistent/" + p + "/c.prn"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        const ToolRun run = run_tool(args);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(safe_line(run.err)) << run.err;
        EXPECT_NE(run.err.find(kShown), std::string::npos) << run.err;
    }
    // The interactive program's own arguments and the display it is given,
    // answered before any screen opens; the web server's, before it listens.
    const std::string q = "'" + p + "'";
    const struct {
        std::string env, program, args;
    } programs[] = {
        {"", "quillby", q},
        {"", "quillby", "--year " + q},
        {"DISPLAY=" + q, "quillby", "--window"},
        {"", "quillby-web", q},
        {"", "quillby-web", "--listen " + q},
        {"", "quillby-web", "--listen '127.0.0.1:" + p + "'"},
        {"", "quillby-web", "'--threads=" + p + "'"},
        {"", "quillby-web", "--cache-mib " + q},
    };
    for (const auto& [env, program, args] : programs) {
        SCOPED_TRACE(env + " " + program + " " + args);
        const ToolRun run =
            run_command("env -u WAYLAND_DISPLAY " + env + " timeout 10 '" + std::string(QB_BINARY_DIR) + "/" + program + "' " + args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(safe_line(run.err)) << run.err;
        EXPECT_NE(run.err.find(kShown), std::string::npos) << run.err;
    }
}

}  // namespace
