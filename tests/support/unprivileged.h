#pragma once
// Runs a piece of a test as an ordinary user, so that file permissions apply
// also when the tests run as root (as CI does): in a forked child that, under
// root, gives up its groups and takes the ids of "nobody" (65534).
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

constexpr uid_t kUnprivilegedId = 65534;

// The uid and gid the child runs with.
inline uid_t unprivileged_uid() { return geteuid() == 0 ? kUnprivilegedId : geteuid(); }
inline gid_t unprivileged_gid() { return geteuid() == 0 ? kUnprivilegedId : getegid(); }

// Hands a file or directory to that user (nothing to do when the tests don't
// run as root). False when it can't.
inline bool give_to_unprivileged(const std::string& path) {
    return geteuid() != 0 || lchown(path.c_str(), kUnprivilegedId, kUnprivilegedId) == 0;
}

// Runs `body` in the child and returns what it returned (empty when the
// checks in it held), or how the child ended when it did not return. The
// body must not use gtest's assertions: they would not reach the parent.
inline std::string run_unprivileged(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(fds[0]);
        std::string result;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0 ||
                               setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0))
            result = "could not become an unprivileged user";
        else
            result = body();
        size_t done = 0;
        while (done < result.size()) {
            const ssize_t n = write(fds[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child ended by signal " + std::to_string(WTERMSIG(status)) + "; " + result;
    return result;
}
