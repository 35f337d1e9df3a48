// quillby-web as a process: the time from its start to its "listening" line
// (the socket bound, the tables built, the threads running), and the time
// from SIGTERM to its exit when idle; both on 127.0.0.1, a free port.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>

#include "support/web_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the exit without polling, so the time taken is not rounded to a
// poll step (stop_web_server checks every 10 ms).
bool stop_server(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_WebStartUntilListening(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const WebServer s = start_web_server();
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (s.port <= 0) state.SkipWithError("quillby-web did not start");
        if (s.pid > 0) stop_server(s.pid);
    }
}
BENCHMARK(BM_WebStartUntilListening)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_WebStopOnSigterm(benchmark::State& state) {
    for (auto _ : state) {
        const WebServer s = start_web_server();
        if (s.port <= 0) {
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
