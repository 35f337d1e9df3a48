// The files the programs replace (the profile, --png, --out) in a hostile
// directory: planted links, things that are not files, permissions, another
// user's file or link (where the tests run as root, who can make them), a
// file size limit and a full file system (a small tmpfs, where the tests may
// mount one). Every case runs as an ordinary user, also when the tests run as
// root.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "pc/file_replace.h"
#include "shell/profile.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

const char kVictim[] = "IMPORTANT DATA";

// What a directory holds: per relative name its kind, mode and contents (the
// link text for a link).
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& dir) {
    Snapshot s;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().lexically_relative(dir).string();
        struct stat st {};
        lstat(e.path().c_str(), &st);
        char mode[16];
        std::snprintf(mode, sizeof mode, "%04o ", static_cast<unsigned>(st.st_mode & 07777));
        std::string what = mode;
        if (S_ISLNK(st.st_mode)) {
            what += "link " + fs::read_symlink(e.path()).string();
        } else if (S_ISREG(st.st_mode)) {
            std::ifstream in(e.path(), std::ios::binary);
            what += "file " + std::string(std::istreambuf_iterator<char>(in), {});
        } else {
            what += S_ISDIR(st.st_mode) ? "dir" : "other";
        }
        s[name] = what;
    }
    return s;
}

std::string describe(const Snapshot& s) {
    std::string text;
    for (const auto& [name, what] : s) text += name + ": " + what.substr(0, 40) + "\n";
    return text;
}

struct Writer {
    const char* name;
    // Writes `path` from within an unprivileged child: exit status and message.
    std::function<std::pair<int, std::string>(const std::string& path)> write;
};

std::pair<int, std::string> run_tool_merged(const std::vector<std::string>& args) {
    std::string cmd = "env -u TZ '" + std::string(QB_BINARY_DIR) + "/quillby-predict'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    const ToolRun run = run_command("{ " + cmd + " 2>&1; }");   // messages by the pipe: no file size limit
    return {run.status, run.out};
}

const Writer kWriters[] = {
    {"profile",
     [](const std::string& path) {
         std::string error;
         const bool ok = write_profile_to(initial_app_state(), path.c_str(), &error);
         return std::pair<int, std::string>(ok ? 0 : 1, error);
     }},
    {"profile through a named temporary file",
     [](const std::string& path) {
         file_replace_test_force_named(true);
         std::string error;
         const bool ok = write_profile_to(initial_app_state(), path.c_str(), &error);
         return std::pair<int, std::string>(ok ? 0 : 1, error);
     }},
    {"--png",
     [](const std::string& path) {
         return run_tool_merged({"--station", "Reedy Point", "--date", "06-21", "--png", path});
     }},
    {"--out",
     [](const std::string& path) {
         return run_tool_merged({"--station", "Reedy Point", "--date", "06-21", "--print", "Epson FX-80", "--out", path});
     }},
};

struct Scene {
    const char* name;
    const char* target;     // the path written, in the directory
    void (*make)(const fs::path& dir);
    const char* written;    // the file that gets the new contents; null: refused
    const char* reason;     // part of the message when refused
    bool file_size_limit;   // writes fail as on a full disk
    bool full_disk = false; // the target's directory "full" is a file system with no room left
    bool theirs = false;    // the target belongs to another user (root), not the writer
};

void put(const fs::path& file, const std::string& text, mode_t mode) {
    std::ofstream(file, std::ios::binary) << text;
    chmod(file.c_str(), mode);
}

const Scene kScenes[] = {
    {"links planted at temporary names", "out",
     [](const fs::path& d) {
         put(d / "out", "old", 0644);
         for (const char* name : {"out.tmp", ".out.tmp", ".out.1.0", "out.XXXXXX"}) fs::create_symlink("victim", d / name);
     },
     "out", nullptr, false},
    {"a directory in its place", "out",
     [](const fs::path& d) {
         fs::create_directory(d / "out");
         put(d / "out" / "inside", "x", 0644);
     },
     nullptr, "Is a directory", false},
    {"a pipe in its place", "out", [](const fs::path& d) { mkfifo((d / "out").c_str(), 0644); }, nullptr,
     "not a regular file", false},
    {"a read-only file", "out", [](const fs::path& d) { put(d / "out", "old", 0444); }, nullptr, "Permission denied",
     false},
    {"a private file", "out", [](const fs::path& d) { put(d / "out", "old", 0600); }, "out", nullptr, false},
    {"a dangling link", "out", [](const fs::path& d) { fs::create_symlink("made", d / "out"); }, "made", nullptr, false},
    {"a read-only directory", "ro/out",
     [](const fs::path& d) {
         fs::create_directory(d / "ro");
         put(d / "ro" / "out", "old", 0644);
         chmod((d / "ro").c_str(), 0555);
     },
     nullptr, "directory ", false},
    {"a missing directory", "none/out", [](const fs::path&) {}, nullptr, "directory ", false},
    {"a file size limit", "out", [](const fs::path& d) { put(d / "out", "old", 0644); }, nullptr, "File too large", true},
    {"another user's file in a shared directory", "shared/out",
     [](const fs::path& d) {
         fs::create_directory(d / "shared");
         chmod((d / "shared").c_str(), 01777);
         put(d / "shared" / "out", "old", 0666);
     },
     nullptr, "belongs to another user", false, false, true},
    {"another user's link in a shared directory", "shared/out",
     [](const fs::path& d) {
         fs::create_directory(d / "shared");
         chmod((d / "shared").c_str(), 01777);
         fs::create_symlink("../victim", d / "shared" / "out");
     },
     nullptr, "not followed", false, false, true},
    {"a full file system", "full/out", [](const fs::path& d) { put(d / "full" / "out", "old", 0644); }, nullptr,
     "No space left on device", false, true},
};

// Mounts a tmpfs of a few pages at `dir`. False where this process may not
// mount (not root, or no CAP_SYS_ADMIN in a container).
bool mount_small_disk(const fs::path& dir) {
    fs::create_directory(dir);
    return mount("qb_full", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k,mode=0755") == 0;
}

// Fills the file system of `dir` up to its last byte.
void fill_up(const fs::path& dir) {
    const int fd = open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    const std::string block(512, 'f');
    for (int i = 0; fd >= 0 && i < 1024 && write(fd, block.data(), block.size()) > 0; ++i) {
    }
    for (int i = 0; fd >= 0 && i < 512 && write(fd, "f", 1) == 1; ++i) {
    }
    if (fd >= 0) close(fd);
}

class HostileFiles : public ::testing::Test {
protected:
    ScratchDir scratch;
    fs::path dir;
    fs::path mounted;   // the small disk while it is mounted
    void SetUp() override {
        ASSERT_TRUE(scratch.make("qb_hostile_"));
        dir = scratch.path();
    }
    void unmount() {
        if (!mounted.empty()) umount2(mounted.c_str(), MNT_DETACH);
        mounted.clear();
    }
    void TearDown() override { unmount(); }
};

TEST_F(HostileFiles, EveryWriterInEveryScene) {
    for (const Scene& scene : kScenes) {
        for (const Writer& writer : kWriters) {
            SCOPED_TRACE(std::string(writer.name) + " with " + scene.name);
            unmount();
            ASSERT_TRUE(scratch.make("qb_hostile_"));   // the last scene's directory removed, rights and all
            dir = scratch.path();
            put(dir / "victim", kVictim, 0644);
            if (scene.theirs && geteuid() != 0) {
                std::printf("%s with %s: not run, only root can make another user's file\n", writer.name, scene.name);
                continue;
            }
            if (scene.full_disk) {
                if (!mount_small_disk(dir / "full")) {
                    std::printf("%s with %s: not run, no tmpfs can be mounted here (%s)\n", writer.name, scene.name,
                                std::strerror(errno));
                    continue;
                }
                mounted = dir / "full";
            }
            scene.make(dir);
            if (scene.full_disk) fill_up(dir / "full");
            for (const auto& e : fs::recursive_directory_iterator(dir))
                ASSERT_TRUE(give_to_unprivileged(e.path().string()));
            ASSERT_TRUE(give_to_unprivileged(dir.string()));
            if (scene.theirs) {
                ASSERT_EQ(lchown((dir / scene.target).c_str(), 0, 0), 0);
            }
            const Snapshot before = snapshot(dir);
            const std::string target = (dir / scene.target).string();

            const std::string result = run_unprivileged([&]() -> std::string {
                umask(022);
                if (scene.file_size_limit) {
                    signal(SIGXFSZ, SIG_IGN);
                    const rlimit limit = {64, 64};
                    setrlimit(RLIMIT_FSIZE, &limit);
                }
                const auto [status, message] = writer.write(target);
                return std::to_string(status) + " " + message;
            });
            const int status = std::atoi(result.c_str());
            const std::string message = result.substr(result.find(' ') + 1);
            const Snapshot after = snapshot(dir);

            EXPECT_EQ(after.at("victim"), "0644 file " + std::string(kVictim));
            if (!scene.written) {
                EXPECT_EQ(status, 1) << message;
                EXPECT_NE(message.find(scene.reason), std::string::npos) << message;
                EXPECT_NE(message.find("can't write "), std::string::npos) << message;
                EXPECT_EQ(after, before) << "changed:\n" << describe(after);
                continue;
            }
            EXPECT_EQ(status, 0) << message;
            Snapshot expected = before;
            const auto old = before.find(scene.written);
            const std::string mode = old == before.end() ? "0644" : old->second.substr(0, 4);
            ASSERT_TRUE(after.count(scene.written)) << describe(after);
            EXPECT_EQ(after.at(scene.written).substr(0, 9), mode + " file") << "the mode is kept";
            EXPECT_NE(after.at(scene.written), mode + " file old");
            expected[scene.written] = after.at(scene.written);
            EXPECT_EQ(after, expected) << "only the target changed:\n" << describe(after);
        }
    }
}

}  // namespace
