// quillby-predict as a process: its peak resident memory (the whole process,
// from wait4's rusage) against the length of the date range, for one place
// and for every place; and how long it takes to end once its reader has read
// 100 bytes and gone, as `| head -c 100` does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

const char* const kOnePlace[] = {"--station", "Reedy Point", "--format", "csv", "--what",
                                 "events,labels,tide,activity_raw,activity"};
const char* const kRanges[] = {"06-21", "06-01..06-30", "01-01..12-31"};

struct Run {
    bool ok;
    double peak_rss_mb;
    double seconds;
};

// Starts the tool with `args`, its stdout into a pipe; reads `read_bytes`
// (all of it when negative) and closes the pipe; waits for the tool.
Run run_tool(const std::vector<std::string>& args, long read_bytes) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {false, 0, 0};
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return {false, 0, 0};
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        const std::string tool = std::string(QB_BINARY_DIR) + "/quillby-predict";
        argv.push_back(const_cast<char*>(tool.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        unsetenv("TZ");
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    char buffer[1 << 16];
    long got = 0;
    while (read_bytes < 0 || got < read_bytes) {
        const size_t want = read_bytes < 0 ? sizeof buffer : std::min<size_t>(sizeof buffer, read_bytes - got);
        const ssize_t n = read(fds[0], buffer, want);
        if (n <= 0) break;
        got += n;
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {WIFEXITED(status), usage.ru_maxrss / 1024.0, seconds};
}

void report(benchmark::State& state, const std::vector<std::string>& args, long read_bytes) {
    Run last{};
    for (auto _ : state) {
        last = run_tool(args, read_bytes);
        if (!last.ok) state.SkipWithError("the tool did not exit");
        state.SetIterationTime(last.seconds);
    }
    state.counters["peak_rss_MB"] = last.peak_rss_mb;
}

std::vector<std::string> one_place(int range) {
    std::vector<std::string> args(std::begin(kOnePlace), std::end(kOnePlace));
    args.insert(args.end(), {"--date", kRanges[range]});
    return args;
}

// Arg: 0 one day, 1 a month, 2 the year.
void BM_OnePlaceMemory(benchmark::State& state) { report(state, one_place(static_cast<int>(state.range(0))), -1); }
BENCHMARK(BM_OnePlaceMemory)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Arg: 1 a month, 2 the year.
void BM_AllPlacesMemory(benchmark::State& state) {
    report(state, {"--all-places", "--date", kRanges[state.range(0)]}, -1);
}
BENCHMARK(BM_AllPlacesMemory)->DenseRange(1, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The time from the start until the tool has ended after 100 bytes were read.
void BM_HeadC100(benchmark::State& state) {
    const std::vector<std::string> args = state.range(0) == 0 ? one_place(2)
                                                              : std::vector<std::string>{"--all-places", "--date", kRanges[2]};
    report(state, args, 100);
}
BENCHMARK(BM_HeadC100)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
