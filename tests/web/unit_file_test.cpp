// The systemd unit of quillby-web (share/quillby-web.service) as systemd
// reads it, with ExecStart naming the program of this build.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scratch_dir.h"
#include "support/tool_run.h"
#include "support/web_server.h"

namespace fs = std::filesystem;

// The program's path is swapped because systemd-analyze also checks that the ExecStart program
// exists, and the installed one need not be on the test machine.
TEST(WebUnitFile, SystemdAcceptsIt) {
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/share/quillby-web.service");
    std::stringstream text;
    text << in.rdbuf();
    std::string unit = text.str();
    const std::string installed = "ExecStart=/usr/local/bin/quillby-web ";
    const size_t at = unit.find(installed);
    // An unreadable unit file leaves the text empty and fails here too, before replace could throw
    // on npos.
    ASSERT_NE(at, std::string::npos) << "ExecStart names the installed program";
    unit.replace(at, installed.size(), "ExecStart=" + std::string(QB_BINARY_DIR) + "/quillby-web ");
    for (const char* line : {"DynamicUser=yes", "ProtectSystem=strict", "--listen 127.0.0.1:8080"})
        EXPECT_NE(unit.find(line), std::string::npos) << line;

    ScratchDir scratch;
    ASSERT_TRUE(scratch.make("qb_unit_"));
    const fs::path& dir = scratch.path();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command reads it. The .service suffix tells systemd the unit's type.
    std::ofstream(dir / "quillby-web.service") << unit;
    const ToolRun run = run_command("systemd-analyze verify --man=no '" + (dir / "quillby-web.service").string() + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no warning either";
}
