// Tide tables: a year's highs and lows of one station (a reference station
// and an offset station, day by day as --what tides over 01-01..12-31 makes
// them), and every station's highs and lows of one day on all cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "pc/zone.h"
#include "places/stations.h"
#include "predict/tide_table.h"

namespace {

constexpr int kYear = 2026;

size_t year_table(const TideStationEntry& s) {
    const ClockRule clock = site_clock_rule(zone_find(s.zone), kYear);
    size_t n = 0;
    for (long d = days_since_1970(kYear, 0, 1); d < days_since_1970(kYear + 1, 0, 1); ++d)
        n += day_tide_table(s.tide, clock, date_after_1970(d)).size();
    return n;
}

void year_of(benchmark::State& state, const char* id) {
    const TideStationEntry& s = tide_stations[station_by_id(id)];
    size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = year_table(s));
    state.counters["extremes"] = static_cast<double>(n);
}

void BM_YearsTideTableReferenceStation(benchmark::State& s) { year_of(s, "noaa/8443970"); }   // Boston
void BM_YearsTideTableOffsetStation(benchmark::State& s) { year_of(s, "noaa/8630055"); }      // Franklin City
BENCHMARK(BM_YearsTideTableReferenceStation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearsTideTableOffsetStation)->Unit(benchmark::kMillisecond);

// Every station's table of 21 June, the stations shared out to a thread per core.
void BM_EveryStationsDayOnAllCores(benchmark::State& state) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<ClockRule> clocks;
    for (int i = 0; i < tide_station_count; ++i) clocks.push_back(site_clock_rule(zone_find(tide_stations[i].zone), kYear));
    std::atomic<size_t> total{0};
    for (auto _ : state) {
        std::atomic<int> next{0};
        total = 0;
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                size_t n = 0;
                for (int i; (i = next.fetch_add(16)) < tide_station_count;)
                    for (int k = i; k < std::min(i + 16, tide_station_count); ++k)
                        n += day_tide_table(tide_stations[k].tide, clocks[k], {kYear, 5, 21}).size();
                total += n;
            });
        for (std::thread& t : pool) t.join();
    }
    state.counters["stations"] = tide_station_count;
    state.counters["threads"] = threads;
    state.counters["extremes"] = static_cast<double>(total.load());
}
BENCHMARK(BM_EveryStationsDayOnAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on one core.
void BM_EveryStationsDayOnOneCore(benchmark::State& state) {
    std::vector<ClockRule> clocks;
    for (int i = 0; i < tide_station_count; ++i) clocks.push_back(site_clock_rule(zone_find(tide_stations[i].zone), kYear));
    for (auto _ : state) {
        size_t n = 0;
        for (int k = 0; k < tide_station_count; ++k) n += day_tide_table(tide_stations[k].tide, clocks[k], {kYear, 5, 21}).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_EveryStationsDayOnOneCore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
