// The one name search over every name (the database's places and stations,
// the harmonic database's stations, the towns of the world, the ZIP codes),
// on one thread: every prefix of names as people type them, letter by
// letter, each search timed on its own; p50 and p99 of those, in
// microseconds, as counters. Also the first search of a process (its tables
// built) and misspelt names that go on to the sound of the name.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "places/lookup.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kTyped[] = {
    "Lancaster PA", "Lancaster, Pennsylvania", "Miami FL", "Kodiak AK", "Key West", "17601", "State College",
    "st college", "St. Marys", "Saint Marys", "Zürich", "London", "London, Ontario", "Sandy Hook, New Jersey",
    "Springfield, Illinois", "New York", "Breakwater Harbor", "Rio de Janeiro", "Wilkes-Barre", "Fort Myers",
};

const char* const kMisspelt[] = {"Lancastr PA", "Kodiac AK", "Zuerich", "Lundon", "Miamy FL", "Stait College"};

std::vector<std::string> typed_prefixes() {
    std::vector<std::string> out;
    for (const char* name : kTyped) {
        const std::string s = name;
        for (size_t n = 1; n <= s.size(); ++n)
            if ((static_cast<unsigned char>(s[n - 1]) & 0xC0) != 0x80 && (n == s.size() || (static_cast<unsigned char>(s[n]) & 0xC0) != 0x80))
                out.push_back(s.substr(0, n));
    }
    return out;
}

// The first search of a process: the database's names keyed and matched to
// their towns (and, for a misspelt name, every sound code), once.
// (Registered first, so that it runs before the others build them.)
void BM_LookupFirstSearch(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        LookupAnswer a = look_up_names("Lancaster PA");
        const auto t1 = Clock::now();
        LookupAnswer b = look_up_names("Lancastr PA");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        state.counters["first_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.counters["first_sounding_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
        benchmark::DoNotOptimize(a.found.data());
        benchmark::DoNotOptimize(b.found.data());
    }
}
BENCHMARK(BM_LookupFirstSearch)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);



void report_percentiles(benchmark::State& state, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["max_us"] = us.back();
}

void time_searches(benchmark::State& state, const std::vector<std::string>& texts) {
    look_up_names("warm");       // the tables built
    look_up_names("Wxrmz");      // the sound tables built
    std::vector<double> us;
    for (auto _ : state) {
        for (const std::string& t : texts) {
            const auto t0 = Clock::now();
            LookupAnswer a = look_up_names(t);
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            benchmark::DoNotOptimize(a.found.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(us.size()));
    report_percentiles(state, us);
}

void BM_LookupTypedPrefixes(benchmark::State& state) { time_searches(state, typed_prefixes()); }
BENCHMARK(BM_LookupTypedPrefixes)->Unit(benchmark::kMillisecond);

void BM_LookupMisspelt(benchmark::State& state) {
    time_searches(state, std::vector<std::string>(std::begin(kMisspelt), std::end(kMisspelt)));
}
BENCHMARK(BM_LookupMisspelt)->Unit(benchmark::kMillisecond);

void BM_LookupHugeText(benchmark::State& state) {
    time_searches(state, {std::string(10000, 'x'), std::string(5000, 'a') + ", " + std::string(5000, 'b')});
}
BENCHMARK(BM_LookupHugeText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
