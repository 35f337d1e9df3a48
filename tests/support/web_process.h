#pragma once
// The built quillby-web run as a program on a free port of 127.0.0.1 (TZ
// unset, as quillby-predict runs in the tool tests): started, its first line
// read, stopped by signal. Plain POSIX, for the tests and the benchmarks.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

struct WebServer {
    pid_t pid = -1;
    int port = 0;
    std::string first_line;   // what it printed on start
};

// Starts quillby-web with the arguments (--listen 127.0.0.1:0 is added unless
// one is given) and waits for its "listening on" line (at most 5 s). With
// `err`, its standard error goes to that file; with `launcher`, that program
// (and its arguments) runs quillby-web and its arguments.
inline WebServer start_web_server(std::vector<std::string> args = {}, const std::string& err = "",
                                  const std::vector<std::string>& launcher = {}) {
    WebServer server;
    bool has_listen = false;
    for (const std::string& a : args) has_listen = has_listen || a.rfind("--listen", 0) == 0;
    if (!has_listen) args.insert(args.begin(), {"--listen", "127.0.0.1:0"});
    int out[2];
    if (pipe(out) != 0) return server;
    const std::string program = std::string(QB_BINARY_DIR) + "/quillby-web";
    server.pid = fork();
    if (server.pid == 0) {
        dup2(out[1], 1);
        if (!err.empty()) {
            const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd >= 0) dup2(fd, 2);
        }
        close(out[0]);
        close(out[1]);
        unsetenv("TZ");
        std::vector<char*> argv;
        for (const std::string& a : launcher) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(const_cast<char*>(program.c_str()));
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv.front(), argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0) {
        char c[256];
        const ssize_t n = read(out[0], c, sizeof c);
        if (n <= 0) break;
        line.append(c, static_cast<size_t>(n));
    }
    close(out[0]);
    server.first_line = line;
    const size_t colon = line.rfind(':');
    if ((line.rfind("quillby-web: listening on http://127.0.0.1:", 0) == 0 ||
         line.rfind("quillby-web: listening on https://127.0.0.1:", 0) == 0) &&
        colon != std::string::npos)
        server.port = std::atoi(line.c_str() + colon + 1);
    return server;
}

// Sends SIGTERM and waits for the exit; the exit status, -1 when it didn't
// exit normally (or not within 5 s: then it is killed).
inline int stop_web_server(WebServer& server) {
    if (server.pid <= 0) return -1;
    kill(server.pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500; ++i) {
        if (waitpid(server.pid, &status, WNOHANG) == server.pid) {
            server.pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(10000);
    }
    kill(server.pid, SIGKILL);
    waitpid(server.pid, &status, 0);
    server.pid = -1;
    return -1;
}
