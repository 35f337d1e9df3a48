// The systemd unit of quillby-web (share/quillby-web.service) as systemd
// reads it: as written, with ExecStart naming the program of this build, and
// as an install to a prefix puts it; and the server serving under what the
// unit restricts, as far as that can be done without systemd
// (tests/programs/unit_sandbox.py).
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

namespace {

// What a process under the sandbox may not do, each attempt and its errno.
const char* const kProbe = R"(
import errno, mmap, os, socket
def attempt(what, act):
    try:
        act()
        return what + " done"
    except OSError as e:
        return what + " " + errno.errorcode[e.errno]
print(", ".join([attempt("AF_UNIX socket", lambda: socket.socket(socket.AF_UNIX)),
                 attempt("AF_INET socket", lambda: socket.socket(socket.AF_INET)),
                 attempt("writable code", lambda: mmap.mmap(-1, 4096, prot=7)),
                 attempt("chown", lambda: os.chown("/", 0, 0)),
                 attempt("sched_setaffinity", lambda: os.sched_setaffinity(0, {0})),
                 attempt("a file written", lambda: open("/qb_unit_probe", "w")),
                 "uid " + str(os.getuid())]))
)";

std::string proc_status(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":\t", 0) == 0) return line.substr(field.size() + 2);
    return "";
}

}  // namespace

TEST(WebUnitFile, TheServerServesUnderTheUnitsRestrictions) {
    const std::string sandbox = QB_SOURCE_DIR "/tests/programs/unit_sandbox.py";
    const std::string unit = QB_SOURCE_DIR "/share/quillby-web.service";
    const bool root = geteuid() == 0;
    // The restrictions hold: the system calls, families and memory the unit
    // denies fail (and as root: another user, a read-only file system).
    const ToolRun probe =
        run_command("/usr/bin/python3 '" + sandbox + "' '" + unit + "' /usr/bin/python3 -c '" + kProbe + "' 2>&1");
    ASSERT_EQ(probe.status, 0) << probe.out;
    EXPECT_EQ(probe.out.rfind("AF_UNIX socket EAFNOSUPPORT, AF_INET socket done, writable code EPERM, chown EPERM, "
                              "sched_setaffinity EPERM, ",
                              0),
              0u)
        << probe.out;
    if (root) {
        EXPECT_NE(probe.out.find("a file written EROFS, uid 65534"), std::string::npos) << probe.out;
    }

    ScratchDir scratch;
    ASSERT_TRUE(scratch.make("qb_unit_run_"));
    const fs::path& dir = scratch.path();
    ASSERT_TRUE(make_certificate(dir, "unit"));
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir / "unit.key", fs::perms::others_read, fs::perm_options::add);   // for the user it runs as
    const fs::path crt = dir / "unit.crt", err = dir / "err.txt";
    WebServer server = start_web_server({"--tls-cert", crt.string(), "--tls-key", (dir / "unit.key").string()},
                                        err.string(), {"/usr/bin/python3", sandbox, unit});
    ASSERT_GT(server.port, 0) << server.first_line;
    EXPECT_EQ(proc_status(server.pid, "Seccomp"), "2");
    EXPECT_EQ(proc_status(server.pid, "NoNewPrivs"), "1");
    if (root) {
        EXPECT_EQ(proc_status(server.pid, "CapBnd"), "0000000000000000");
    }
    CURL* curl = curl_easy_init();
    for (const char* target : {"/", "/sw.js", "/api/search?q=Erie", "/api/predict?place-id=7,4,6&date=06-21",
                               "/chart.png?place-id=7,4,6&date=06-21", "/print?place-id=7,4,6&date=06-21&model=6",
                               "/calendar.ics?place-id=7,4,6&from=01-01&to=12-31"}) {
        const HttpReply reply = https_get(curl, server.port, target, crt);
        EXPECT_EQ(reply.status, 200) << target << ": " << reply.error;
    }
    kill(server.pid, SIGHUP);   // the certificate read again
    usleep(300 * 1000);
    curl_easy_cleanup(curl);
    curl = curl_easy_init();
    EXPECT_EQ(https_get(curl, server.port, "/api/printers", crt).status, 200);
    curl_easy_cleanup(curl);
    EXPECT_EQ(stop_web_server(server), 0);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "") << "nothing refused it";
}
