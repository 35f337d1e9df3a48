// quillby-web as a process: the time from its start to its "listening" line
// (the socket bound, the tables built, the threads running), and the time
// from SIGTERM to its exit when idle; both on 127.0.0.1, a free port.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Started {
    pid_t pid = -1;
    bool listening = false;
};

Started start_server() {
    int out[2];
    Started s;
    if (pipe(out) != 0) return s;
    s.pid = fork();
    if (s.pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        unsetenv("TZ");
        const std::string program = std::string(QB_BINARY_DIR) + "/quillby-web";
        execl(program.c_str(), program.c_str(), "--listen", "127.0.0.1:0", static_cast<char*>(nullptr));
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
    s.listening = line.find("listening on") != std::string::npos;
    return s;
}

bool stop_server(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_WebStartUntilListening(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const Started s = start_server();
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (!s.listening) state.SkipWithError("quillby-web did not start");
        if (s.pid > 0) stop_server(s.pid);
    }
}
BENCHMARK(BM_WebStartUntilListening)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_WebStopOnSigterm(benchmark::State& state) {
    for (auto _ : state) {
        const Started s = start_server();
        if (!s.listening) {
            state.SkipWithError("quillby-web did not start");
            break;
        }
        const auto t0 = Clock::now();
        const bool ok = stop_server(s.pid);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!ok) state.SkipWithError("quillby-web did not exit 0");
    }
}
BENCHMARK(BM_WebStopOnSigterm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
