// The systemd unit of quillby-web (share/quillby-web.service) as systemd
// reads it: as written, with ExecStart naming the program of this build, and
// as an install to a prefix puts it.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scratch_dir.h"
#include "support/tool_run.h"
#include "support/web_server.h"

namespace fs = std::filesystem;

TEST(WebUnitFile, SystemdAcceptsIt) {
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/share/quillby-web.service");
    std::stringstream text;
    text << in.rdbuf();
    std::string unit = text.str();
    const std::string installed = "ExecStart=/usr/local/bin/quillby-web ";
    const size_t at = unit.find(installed);
    ASSERT_NE(at, std::string::npos) << "ExecStart names the installed program";
    unit.replace(at, installed.size(), "ExecStart=" + std::string(QB_BINARY_DIR) + "/quillby-web ");
    for (const char* line : {"DynamicUser=yes", "ProtectSystem=strict", "--listen 127.0.0.1:8080"})
        EXPECT_NE(unit.find(line), std::string::npos) << line;

    ScratchDir scratch;
    ASSERT_TRUE(scratch.make("qb_unit_"));
    const fs::path& dir = scratch.path();
    std::ofstream(dir / "quillby-web.service") << unit;
    const ToolRun run = run_command("systemd-analyze verify --man=no '" + (dir / "quillby-web.service").string() + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no warning either";

    // Hardened: what is left open is what a server that listens must have
    // (its network, its sockets) and little else.
    for (const char* line : {"MemoryMax=", "IPAddressDeny=any", "PrivateUsers=yes", "ProcSubset=pid",
                             "SystemCallFilter=~@privileged @resources"})
        EXPECT_NE(unit.find(line), std::string::npos) << line;
    const ToolRun security = run_command("systemd-analyze security --offline=true --no-pager '" +
                                         (dir / "quillby-web.service").string() + "' 2>&1");
    const std::string overall = "Overall exposure level for quillby-web.service: ";
    const size_t level = security.out.find(overall);
    ASSERT_NE(level, std::string::npos) << security.out;
    EXPECT_LE(std::atof(security.out.c_str() + level + overall.size()), 1.0) << security.out;
}

TEST(WebUnitFile, TheInstalledUnitRunsTheInstalledProgram) {
    // As `make install PREFIX=...` does it; systemd then also finds the program
    // and its man page where the unit names them.
    ScratchDir scratch;
    ASSERT_TRUE(scratch.make("qb_install_"));
    const fs::path prefix = scratch.path() / "prefix";
    const ToolRun install = run_command("cmake --install '" + std::string(QB_BINARY_DIR) + "' --prefix '" +
                                        prefix.string() + "' 2>&1");
    ASSERT_EQ(install.status, 0) << install.out;
    const fs::path unit = prefix / "lib/systemd/system/quillby-web.service";
    std::ifstream in(unit);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\nExecStart=" + (prefix / "bin/quillby-web").string() + " --listen 127.0.0.1:8080\n"),
              std::string::npos)
        << text.str();
    const ToolRun run = run_command("MANPATH='" + (prefix / "share/man").string() + ":' systemd-analyze verify '" +
                                    unit.string() + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}
