// Replacing a file whole through a temporary file of its own directory.
#include "pc/file_replace.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "pc/message_text.h"

namespace {

constexpr int kMostLinks = 40;          // as the kernel's own limit
constexpr int kNameAttempts = 100;
constexpr size_t kMostBaseBytes = 200;  // of the target's name in a temporary name
const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int kCleanupSignalCount = 4;

// A named temporary file as the signal handler sees it: the directory's
// descriptor plus one (0: no file) and the name in it. Plain and
// constant-initialised, so the handler can read it at any moment.
struct NamedTemp {
    std::atomic<int> dir_fd_plus_one;
    char name[NAME_MAX + 1];
};
NamedTemp named_temps[kMaxReplacements] = {};

struct Slot {
    bool used;
    bool unnamed;         // an O_TMPFILE file, linked in only at the commit
    bool dir_syncable;    // dir_fd can be synced (not an O_PATH descriptor)
    bool failed;          // a write failed: the commit reports it
    bool existed;         // the target was there at the open
    int fd;
    int dir_fd;
    std::string base;     // the target's name in its directory
    std::string target;   // the target as a path, for messages
    std::string dir;      // its directory as a path, for messages
    FileFailure failure;
};

struct ReplaceState {
    std::mutex lock;
    Slot slots[kMaxReplacements];
    bool handlers_installed;
    struct sigaction found[kCleanupSignalCount];
    bool force_named;
    unsigned serial;
};

ReplaceState& state() {
    static ReplaceState s;
    return s;
}

// Removes every named temporary file, then ends the process the way the
// signal would have. Async-signal-safe.
void on_cleanup_signal(int s) {
    for (NamedTemp& t : named_temps) {
        const int dir_fd = t.dir_fd_plus_one.load() - 1;
        if (dir_fd >= 0) unlinkat(dir_fd, t.name, 0);
    }
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(s, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, s);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(s);
}

// Our handler for each signal that would end the process as it stands; a
// signal the program handles or ignores is left to it. Called under the lock.
void install_cleanup_handlers(ReplaceState& s) {
    if (s.handlers_installed) return;
    s.handlers_installed = true;
    for (int k = 0; k < kCleanupSignalCount; ++k) {
        struct sigaction old = {};
        if (sigaction(kCleanupSignals[k], nullptr, &old) != 0) continue;
        if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa = {};
        sa.sa_handler = on_cleanup_signal;
        sigemptyset(&sa.sa_mask);
        for (int other : kCleanupSignals) sigaddset(&sa.sa_mask, other);
        sigaction(kCleanupSignals[k], &sa, &s.found[k]);
    }
}

// Holds the cleanup signals back while a named file comes or goes, so that a
// name is always known to the handler while it exists.
struct SignalHold {
    sigset_t before;
    SignalHold() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kCleanupSignals) sigaddset(&set, s);
        pthread_sigmask(SIG_BLOCK, &set, &before);
    }
    ~SignalHold() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;
};

void fail(FileFailure* failure, const std::string& name, bool directory, const std::string& reason) {
    if (failure) *failure = {name, directory, reason};
}

// Splits a path into its directory ("." for none) and its last name.
void split_path(const std::string& path, std::string& dir, std::string& base) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        dir = ".";
        base = path;
    } else {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        base = path.substr(slash + 1);
    }
}

// Whether the link at `path`, in directory `dir`, is one another user left in
// a shared directory (sticky and writable by all, as /tmp): owned neither by
// us nor by the directory's owner. Such a link is not followed, as the
// kernel's protected_symlinks rule would have it for an open, also where
// that rule is off.
bool foreign_link_in_shared_dir(const std::string& path, const std::string& dir) {
    struct stat link = {}, d = {};
    if (lstat(path.c_str(), &link) != 0 || stat(dir.c_str(), &d) != 0) return false;
    const bool shared = (d.st_mode & S_ISVTX) && (d.st_mode & S_IWOTH);
    return shared && link.st_uid != geteuid() && link.st_uid != d.st_uid;
}

// Follows links from `path` to the file a write there lands in, which need
// not exist. The resolved path goes to `target`. False with errno on a loop
// (ELOOP) or a link that is not followed (EACCES, `refused` its path).
bool resolve_links(const std::string& path, std::string& target, std::string* refused = nullptr) {
    target = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        char text[PATH_MAX];
        const ssize_t n = readlink(target.c_str(), text, sizeof text - 1);
        if (n < 0) return true;   // not a link (or nothing there): the open below tells
        text[n] = '\0';
        std::string dir, base;
        split_path(target, dir, base);
        if (foreign_link_in_shared_dir(target, dir)) {
            if (refused) *refused = target;
            errno = EACCES;
            return false;
        }
        target = text[0] == '/' ? std::string(text) : (dir == "." ? "" : dir + "/") + text;
    }
    errno = ELOOP;
    return false;
}

bool is_directory_name(const std::string& base) {
    return base.empty() || base == "." || base == "..";
}

// Opens the directory: readable for its sync where it may be read, else as a
// path only. -1 with errno.
int open_directory(const std::string& dir, bool& syncable) {
    syncable = true;
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        syncable = false;
        fd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    return fd;
}

// A name for a temporary file beside `base`, fresh for each call.
void temp_name(ReplaceState& s, const std::string& base, char (&out)[NAME_MAX + 1]) {
    const unsigned serial = s.serial++;
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string kept = base.substr(0, kMostBaseBytes);
    std::snprintf(out, sizeof out, ".%s.%ld.%u%04lx.tmp", kept.c_str(), static_cast<long>(getpid()), serial,
                  static_cast<unsigned long>(now.tv_nsec) & 0xFFFFul);
}

// Makes the handler see (or forget) slot h's named temporary file.
void register_name(ReplaceHandle h, const char* name, int dir_fd) {
    std::snprintf(named_temps[h].name, sizeof named_temps[h].name, "%s", name);
    named_temps[h].dir_fd_plus_one.store(dir_fd + 1);
}
void forget_name(ReplaceHandle h) { named_temps[h].dir_fd_plus_one.store(0); }
bool has_name(ReplaceHandle h) { return named_temps[h].dir_fd_plus_one.load() > 0; }

// Creates a temporary file with a name of its own; -1 with errno.
int create_named(ReplaceState& s, ReplaceHandle h, int dir_fd, const std::string& base, mode_t mode) {
    SignalHold hold;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char name[NAME_MAX + 1];
        {
            std::lock_guard<std::mutex> guard(s.lock);
            temp_name(s, base, name);
        }
        const int fd = openat(dir_fd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            register_name(h, name, dir_fd);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

bool valid(ReplaceHandle h) {
    return h >= 0 && h < kMaxReplacements && state().slots[h].used;
}

// Closes everything of slot h; a named temporary file is removed.
void release(ReplaceHandle h) {
    ReplaceState& s = state();
    Slot& slot = s.slots[h];
    {
        SignalHold hold;
        if (has_name(h)) unlinkat(slot.dir_fd, named_temps[h].name, 0);
        forget_name(h);
    }
    if (slot.fd >= 0) close(slot.fd);
    if (slot.dir_fd >= 0) close(slot.dir_fd);
    std::lock_guard<std::mutex> guard(s.lock);
    slot = Slot{};
    slot.fd = slot.dir_fd = -1;
}

bool unnamed_supported() {
    static const bool proc = access("/proc/self/fd", X_OK) == 0;
    return proc;
}

// The file a write to `typed` lands in (links followed), its directory and
// its name there. False with the reason.
bool locate_target(const std::string& typed, std::string& target, std::string& dir, std::string& base,
                   FileFailure* failure) {
    if (typed.empty()) {
        fail(failure, typed, false, "no file name given");
        return false;
    }
    std::string refused;
    if (!resolve_links(typed, target, &refused)) {
        if (errno == EACCES)
            fail(failure, refused, false, "a link another user made in a shared directory is not followed (Permission denied)");
        else
            fail(failure, typed, false, std::strerror(errno));
        return false;
    }
    split_path(target, dir, base);
    if (is_directory_name(base)) {
        fail(failure, target, false, std::strerror(EISDIR));
        return false;
    }
    return true;
}

// What is there now must be nothing, or a regular file the user may write.
// Its status goes to `old`. False with the reason.
bool check_existing(int dir_fd, const std::string& base, const std::string& target, struct stat& old,
                    bool& exists, FileFailure* failure) {
    exists = fstatat(dir_fd, base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    const char* refusal = nullptr;
    if (!exists && errno != ENOENT) {
        refusal = std::strerror(errno);
    } else if (exists && S_ISLNK(old.st_mode)) {
        refusal = "it turned into a link while being opened";
    } else if (exists && S_ISDIR(old.st_mode)) {
        refusal = std::strerror(EISDIR);
    } else if (exists && !S_ISREG(old.st_mode)) {
        refusal = "not a regular file (a device, pipe or socket is never replaced)";
    } else if (exists && faccessat(dir_fd, base.c_str(), W_OK, AT_EACCESS) != 0) {
        refusal = std::strerror(errno);
    }
    if (refusal) fail(failure, target, false, refusal);
    return refusal == nullptr;
}

// A free slot filled for the target, the cleanup handlers in place; -1 when
// every slot is taken.
ReplaceHandle claim_slot(int dir_fd, bool syncable, const std::string& base, const std::string& target,
                         const std::string& dir, bool exists, bool& force_named) {
    ReplaceState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    install_cleanup_handlers(s);
    force_named = s.force_named;
    for (ReplaceHandle h = 0; h < kMaxReplacements; ++h) {
        if (s.slots[h].used) continue;
        Slot& slot = s.slots[h];
        slot = Slot{};
        slot.used = true;
        slot.fd = -1;
        slot.dir_fd = dir_fd;
        slot.dir_syncable = syncable;
        slot.base = base;
        slot.target = target;
        slot.dir = dir;
        slot.existed = exists;
        return h;
    }
    return -1;
}

// Opens slot h's temporary file: unnamed where the file system allows, else
// under a fresh name. Only the user may read it until it has the old file's
// mode. False with the reason.
bool open_temporary(ReplaceHandle h, bool force_named, mode_t mode, FileFailure* failure) {
    ReplaceState& s = state();
    Slot& slot = s.slots[h];
    if (!force_named && unnamed_supported()) {
        slot.fd = openat(slot.dir_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        slot.unnamed = slot.fd >= 0;
        if (slot.fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
            fail(failure, slot.dir, true, std::strerror(errno));
            return false;
        }
    }
    if (slot.fd < 0) slot.fd = create_named(s, h, slot.dir_fd, slot.base, mode);
    if (slot.fd < 0) {
        fail(failure, slot.dir, true, std::strerror(errno));
        return false;
    }
    return true;
}

// Gives slot h's file the owner, group and mode of the file it replaces.
bool keep_owner_and_mode(ReplaceHandle h, const struct stat& old, FileFailure* failure) {
    Slot& slot = state().slots[h];
    struct stat mine = {};
    if (fstat(slot.fd, &mine) != 0 ||
        ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) && fchown(slot.fd, old.st_uid, old.st_gid) != 0)) {
        fail(failure, slot.target, false,
             std::string("it belongs to another user or group, which a new file could not keep (") +
                 std::strerror(errno) + ")");
        return false;
    }
    if (fchmod(slot.fd, old.st_mode & 0777) != 0) {
        fail(failure, slot.target, false, std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

std::string file_failure_text(const std::string& typed, const FileFailure& failure) {
    std::string text = "can't write " + message_escape(typed) + ": ";
    if (failure.directory)
        text += (failure.name == "." ? std::string("the working directory") : "directory " + message_escape(failure.name)) + ": ";
    else if (!failure.name.empty() && failure.name != typed)
        text += message_escape(failure.name) + ": ";
    return text + failure.reason;
}

ReplaceHandle file_replace_open(const char* path, FileFailure* failure) {
    const std::string typed = path ? path : "";
    std::string target, dir, base;
    if (!locate_target(typed, target, dir, base, failure)) return -1;
    bool syncable = true;
    const int dir_fd = open_directory(dir, syncable);
    if (dir_fd < 0) {
        fail(failure, dir, true, std::strerror(errno));
        return -1;
    }
    struct stat old = {};
    bool exists = false;
    if (!check_existing(dir_fd, base, target, old, exists, failure)) {
        close(dir_fd);
        return -1;
    }
    bool force_named = false;
    const ReplaceHandle h = claim_slot(dir_fd, syncable, base, target, dir, exists, force_named);
    if (h < 0) {
        fail(failure, target, false, std::strerror(EMFILE));
        close(dir_fd);
        return -1;
    }
    if (!open_temporary(h, force_named, exists ? 0600 : 0666, failure) ||
        (exists && !keep_owner_and_mode(h, old, failure))) {
        release(h);
        return -1;
    }
    return h;
}

bool file_replace_write(ReplaceHandle h, const void* bytes, size_t count, FileFailure* failure) {
    if (!valid(h)) {
        fail(failure, "", false, std::strerror(EBADF));
        return false;
    }
    Slot& slot = state().slots[h];
    if (slot.failed) {
        if (failure) *failure = slot.failure;
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(bytes);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = write(slot.fd, p + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            slot.failed = true;
            slot.failure = {slot.target, false, std::strerror(n < 0 ? errno : EIO)};
            if (failure) *failure = slot.failure;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool file_replace_commit(ReplaceHandle h, FileFailure* failure) {
    if (!valid(h)) {
        fail(failure, "", false, std::strerror(EBADF));
        return false;
    }
    ReplaceState& s = state();
    Slot& slot = s.slots[h];
    if (slot.failed) {
        if (failure) *failure = slot.failure;
        release(h);
        return false;
    }
    if (fsync(slot.fd) != 0) {
        fail(failure, slot.target, false, std::strerror(errno));
        release(h);
        return false;
    }
    if (slot.unnamed) {
        char proc_path[64];
        std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", slot.fd);
        // A new file takes the target's name at once, so that not even a kill
        // at this moment leaves a temporary name behind.
        if (!slot.existed && linkat(AT_FDCWD, proc_path, slot.dir_fd, slot.base.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            if (slot.dir_syncable) fsync(slot.dir_fd);
            release(h);
            return true;
        }
        // Otherwise (or when a file came meanwhile) a name of its own first,
        // then the target's.
        SignalHold hold;
        int error = EEXIST;
        for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
            char name[NAME_MAX + 1];
            {
                std::lock_guard<std::mutex> guard(s.lock);
                temp_name(s, slot.base, name);
            }
            if (linkat(AT_FDCWD, proc_path, slot.dir_fd, name, AT_SYMLINK_FOLLOW) == 0) {
                register_name(h, name, slot.dir_fd);
                error = 0;
            } else {
                error = errno;
            }
        }
        if (error != 0) {
            fail(failure, slot.dir, true, std::strerror(error));
            release(h);
            return false;
        }
    }
    {
        SignalHold hold;
        if (renameat(slot.dir_fd, named_temps[h].name, slot.dir_fd, slot.base.c_str()) != 0) {
            fail(failure, slot.target, false, std::strerror(errno));
            release(h);
            return false;
        }
        forget_name(h);
    }
    if (slot.dir_syncable) fsync(slot.dir_fd);   // the new name on the disk; the file is in place either way
    release(h);
    return true;
}

void file_replace_abort(ReplaceHandle h) {
    if (valid(h)) release(h);
}

bool file_replace_same_target(const char* a, const char* b) {
    struct stat sa = {}, sb = {};
    if (stat(a, &sa) == 0 && stat(b, &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::string ta, tb, dir_a, dir_b, base_a, base_b;
    if (!resolve_links(a, ta) || !resolve_links(b, tb)) return false;
    split_path(ta, dir_a, base_a);
    split_path(tb, dir_b, base_b);
    return base_a == base_b && stat(dir_a.c_str(), &sa) == 0 && stat(dir_b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void file_replace_test_force_named(bool named) {
    std::lock_guard<std::mutex> guard(state().lock);
    state().force_named = named;
}

bool file_replace_unnamed_available(const char* dir) {
    if (!unnamed_supported()) return false;
    const int fd = open(dir, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}
