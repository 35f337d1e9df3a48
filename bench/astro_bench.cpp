// The day's event table: one chart's astronomy, and 10,000 place-date pairs
// spread over the state's box and the year.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "astro/chart_clock.h"
#include "astro/events.h"
#include "pc/clock.h"
#include "places/tables.h"

namespace {

struct PlaceDate {
    int16_t latitude, longitude;   // DDMM
    int16_t month, day;            // 0-based month
};

// DDMM of a count of minutes of arc.
int16_t ddmm(int minutes) { return static_cast<int16_t>(minutes / 60 * 100 + minutes % 60); }

// Deterministic pairs: coordinates over the state's box, dates over the year.
std::vector<PlaceDate> make_pairs(int count) {
    const int16_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const StateBounds& box = place_database.bounds;
    int lat0 = box.lat_min_ddmm / 100 * 60 + box.lat_min_ddmm % 100;
    int lat1 = box.lat_max_ddmm / 100 * 60 + box.lat_max_ddmm % 100;
    int lon0 = box.lon_min_ddmm / 100 * 60 + box.lon_min_ddmm % 100;
    int lon1 = box.lon_max_ddmm / 100 * 60 + box.lon_max_ddmm % 100;
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    std::vector<PlaceDate> pairs;
    for (int i = 0; i < count; ++i) {
        PlaceDate p;
        p.latitude = ddmm(lat0 + next(lat1 - lat0 + 1));
        p.longitude = ddmm(lon0 + next(lon1 - lon0 + 1));
        int yday = (i * 365) / count;   // every day of the year, evenly
        int month = 0;
        while (yday >= lengths[month]) yday -= lengths[month++];
        p.month = static_cast<int16_t>(month);
        p.day = static_cast<int16_t>(yday + 1);
        pairs.push_back(p);
    }
    return pairs;
}

void prepare() {
    unsetenv("TZ");
    clock_test_reread_tz();
}

void BM_ComputeDayEvents_OnePlace(benchmark::State& state) {
    prepare();
    const CivilDate date = {1994, 5, 21};
    const EventSite site = {4016, 7653, 5, pc_clock_rule(date.year)};
    const int64_t start = chart_start_time(date, site.clock);
    DayEvents rows[4];
    for (auto _ : state) {
        compute_day_events(site, date, start, rows);
        benchmark::DoNotOptimize(rows[1].sunrise);
    }
}
BENCHMARK(BM_ComputeDayEvents_OnePlace);

// The pairs one after another, a date's places together (as a run over all
// places of a date is), or shuffled, so that consecutive tables share no day.
void run_pairs(benchmark::State& state, const std::vector<PlaceDate>& pairs) {
    for (auto _ : state) {
        double sum = 0.0;
        DayEvents rows[4];
        for (const PlaceDate& p : pairs) {
            const EventSite site = {p.latitude, p.longitude, 5, pc_clock_rule(1994)};
            const CivilDate date = {1994, p.month, p.day};
            compute_day_events(site, date, chart_start_time(date, site.clock), rows);
            sum += rows[3].moonset;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}

void BM_ComputeDayEvents_10000PlaceDates(benchmark::State& state) {
    prepare();
    run_pairs(state, make_pairs(10000));
}
BENCHMARK(BM_ComputeDayEvents_10000PlaceDates)->Unit(benchmark::kMillisecond);

void BM_ComputeDayEvents_10000PlaceDatesShuffled(benchmark::State& state) {
    prepare();
    std::vector<PlaceDate> pairs = make_pairs(10000);
    uint32_t seed = 777;
    for (size_t i = pairs.size() - 1; i > 0; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(pairs[i], pairs[(seed >> 8) % (i + 1)]);
    }
    run_pairs(state, pairs);
}
BENCHMARK(BM_ComputeDayEvents_10000PlaceDatesShuffled)->Unit(benchmark::kMillisecond);

// A year of tables far north (Utqiagvik, 71 deg N, 2026), where for days the
// Sun or the Moon stays up or down and the day is scanned.
void BM_ComputeDayEvents_AYearFarNorth(benchmark::State& state) {
    prepare();
    const EventSite site = {7117, 15647, 9, pc_clock_rule(2026)};
    for (auto _ : state) {
        double sum = 0.0;
        DayEvents rows[4];
        for (long d = days_since_1970(2026, 0, 1), end = d + 365; d < end; ++d) {
            const CivilDate date = date_after_1970(d);
            compute_day_events(site, date, chart_start_time(date, site.clock), rows);
            sum += rows[3].moonset;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 365);
}
BENCHMARK(BM_ComputeDayEvents_AYearFarNorth)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
