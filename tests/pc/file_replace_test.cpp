// Replacing a file whole: written in chunks and put in place only at the
// commit, links followed, the old file's mode and owner kept, and nothing
// left in the directory when a signal or kill -9 stops a write.
#include "pc/file_replace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

class FileReplace : public ::testing::TestWithParam<bool> {
protected:
    ScratchDir scratch;
    fs::path dir;
    void SetUp() override {
        ASSERT_TRUE(scratch.make("qb_replace_"));
        dir = scratch.path();
        file_replace_test_force_named(GetParam());
    }
    void TearDown() override { file_replace_test_force_named(false); }
    std::string path(const char* name) const { return (dir / name).string(); }
    static void put(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    static bool replace(const std::string& file, const std::string& text, FileFailure* failure = nullptr) {
        FileFailure f;
        const ReplaceHandle h = file_replace_open(file.c_str(), &f);
        const bool ok = h >= 0 && file_replace_write(h, text.data(), text.size(), &f) && file_replace_commit(h, &f);
        if (failure) *failure = f;
        return ok;
    }
};

std::string mode_text(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

mode_t mode_of(const std::string& file) {
    struct stat st {};
    return stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_P(FileReplace, ChunksTakeTheNameOnlyAtTheCommit) {
    const std::string target = path("out.csv");
    put(target, "old");
    for (bool commit : {false, true}) {
        FileFailure failure;
        const ReplaceHandle h = file_replace_open(target.c_str(), &failure);
        ASSERT_GE(h, 0) << failure.reason;
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(file_replace_write(h, "row\n", 4, &failure)) << failure.reason;
        EXPECT_EQ(file_bytes(target), "old");
        if (commit) {
            ASSERT_TRUE(file_replace_commit(h, &failure)) << failure.reason;
        } else {
            file_replace_abort(h);
        }
        EXPECT_EQ(file_bytes(target), commit ? "row\nrow\nrow\n" : "old");
        EXPECT_EQ(names(), std::vector<std::string>{"out.csv"}) << "nothing left aside";
    }
    // Handles are independent: two files written at once.
    FileFailure failure;
    const ReplaceHandle a = file_replace_open(path("a").c_str(), &failure);
    const ReplaceHandle b = file_replace_open(path("b").c_str(), &failure);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(file_replace_write(b, "B", 1, &failure));
    EXPECT_TRUE(file_replace_write(a, "A", 1, &failure));
    EXPECT_TRUE(file_replace_commit(a, &failure));
    EXPECT_TRUE(file_replace_commit(b, &failure));
    EXPECT_EQ(file_bytes(path("a")) + file_bytes(path("b")), "AB");
}

TEST_P(FileReplace, LinksAreFollowedEvenWhenTheirFileIsMissing) {
    fs::create_directory(dir / "data");
    put(path("data/real.png"), "old");
    fs::create_symlink("data/real.png", dir / "chart.png");
    fs::create_symlink("data/new.png", dir / "dangling.png");
    fs::create_symlink("chart.png", dir / "twice.png");
    ASSERT_TRUE(replace(path("twice.png"), "new"));
    ASSERT_TRUE(replace(path("dangling.png"), "fresh"));
    EXPECT_TRUE(fs::is_symlink(dir / "chart.png"));
    EXPECT_TRUE(fs::is_symlink(dir / "twice.png"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.png"));
    EXPECT_EQ(file_bytes(path("data/real.png")), "new");
    EXPECT_EQ(file_bytes(path("data/new.png")), "fresh");

    fs::create_symlink("loop", dir / "loop");
    FileFailure failure;
    EXPECT_FALSE(replace(path("loop"), "x", &failure));
    EXPECT_NE(failure.reason.find("Too many levels"), std::string::npos) << failure.reason;
}

TEST_P(FileReplace, ModeAndOwnerAreKept) {
    const mode_t mask = umask(022);
    for (mode_t mode : {0600, 0640, 0755, 0444}) {
        const std::string target = path("kept");
        put(target, "old");
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        if (mode == 0444 && geteuid() != 0) continue;   // not writable: refused, see the tool's table
        ASSERT_TRUE(replace(target, "new"));
        EXPECT_EQ(mode_text(mode_of(target)), mode_text(mode));
        fs::remove(target);
    }
    ASSERT_TRUE(replace(path("made"), "new"));
    EXPECT_EQ(mode_text(mode_of(path("made"))), "0644") << "a new file follows the umask";
    umask(mask);

    // A file of another user in a directory we may write: kept as theirs
    // where that is allowed (root), refused otherwise rather than taken over.
    ASSERT_TRUE(give_to_unprivileged(dir.string()));
    const std::string theirs = path("theirs");
    put(theirs, "old");
    ASSERT_EQ(chmod(theirs.c_str(), 0666), 0);
    ASSERT_EQ(chown(theirs.c_str(), 0, 0), geteuid() == 0 ? 0 : -1);
    if (geteuid() == 0) {
        ASSERT_TRUE(give_to_unprivileged(theirs));
        ASSERT_TRUE(replace(theirs, "new"));
        struct stat st {};
        ASSERT_EQ(stat(theirs.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kUnprivilegedId);
        EXPECT_EQ(st.st_gid, kUnprivilegedId);
        ASSERT_EQ(chown(theirs.c_str(), 0, 0), 0);
        put(theirs, "old");
        const std::string result = run_unprivileged([&]() -> std::string {
            FileFailure failure;
            if (replace(theirs, "new", &failure)) return "another user's file was replaced";
            if (failure.reason.find("another user") == std::string::npos) return "reason: " + failure.reason;
            return "";
        });
        EXPECT_EQ(result, "");
        EXPECT_EQ(file_bytes(theirs), "old");
        struct stat after {};
        ASSERT_EQ(stat(theirs.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, 0u);
    }
}

TEST_P(FileReplace, SameTargetByIdentity) {
    fs::create_directory(dir / "sub");
    put(path("a"), "x");
    fs::create_hard_link(dir / "a", dir / "hard");
    fs::create_symlink("a", dir / "soft");
    fs::create_symlink("sub/none", dir / "dangling");
    const std::string d = dir.string();
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {d + "/a", d + "/./sub/../a", true}, {d + "/a", d + "/hard", true},   {d + "/a", d + "/soft", true},
        {d + "/dangling", d + "/sub/none", true}, {d + "/sub/x", d + "/sub//x", true}, {d + "/a", d + "/b", false},
        {d + "/sub/none", d + "/none", false},
    };
    for (const Case& c : cases) EXPECT_EQ(file_replace_same_target(c.a.c_str(), c.b.c_str()), c.same) << c.a << " " << c.b;
}

// A child that writes a large file slowly: it opens the replacement, writes
// a first part, says so on `ready` and waits to be stopped.
[[noreturn]] void slow_writer(const std::string& target, int ready) {
    alarm(20);   // ends by itself if never stopped
    FileFailure failure;
    const ReplaceHandle h = file_replace_open(target.c_str(), &failure);
    if (h < 0) _exit(3);
    const std::string chunk(1 << 20, 'x');
    if (!file_replace_write(h, chunk.data(), chunk.size(), &failure)) _exit(4);
    char byte = 1;
    if (write(ready, &byte, 1) != 1) _exit(5);
    for (;;) pause();
}

TEST_P(FileReplace, AStoppedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const bool unnamed = !GetParam() && file_replace_unnamed_available(dir.c_str());
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGKILL}) {
        // After kill -9 only an unnamed file is sure to be gone.
        if (s == SIGKILL && !unnamed) continue;
        SCOPED_TRACE(strsignal(s));
        const std::string target = path("victim");
        put(target, "IMPORTANT DATA");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            slow_writer(target, fds[1]);
        }
        close(fds[1]);
        char byte = 0;
        ASSERT_EQ(read(fds[0], &byte, 1), 1) << "the child could not start its write";
        close(fds[0]);
        EXPECT_GT(names().size(), unnamed ? 0u : 1u) << "named: the temporary file is in the directory";
        ASSERT_EQ(kill(child, s), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == s) << status;
        EXPECT_EQ(names(), std::vector<std::string>{"victim"});
        EXPECT_EQ(file_bytes(target), "IMPORTANT DATA");
    }
}

INSTANTIATE_TEST_SUITE_P(TemporaryFile, FileReplace, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Named" : "Unnamed"; });

}  // namespace
