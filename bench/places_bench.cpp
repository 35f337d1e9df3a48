// The four days of events for every place of the database on one date, the
// loop of quillby-predict --all-places; and the sound search over the tables.
#include <benchmark/benchmark.h>

#include "astro/chart_clock.h"
#include "astro/events.h"
#include "pc/clock.h"
#include "places/current.h"
#include "places/soundex.h"
#include "shell/app_state.h"

namespace {

void BM_EventsForAllPlaces(benchmark::State& state) {
    clock_init_tz();
    app.month = 5;   // June 21
    app.day = 21;
    const int64_t start = chart_start_time(app.month, app.day);
    const auto& places = database_places();
    for (auto _ : state) {
        for (const PlaceRef& p : places) {
            select_database_place(p);
            compute_day_events(start);
            benchmark::DoNotOptimize(day_events[1].sunrise);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * places.size()));
}
BENCHMARK(BM_EventsForAllPlaces)->Unit(benchmark::kMillisecond);

void BM_SearchByName(benchmark::State& state) {
    for (auto _ : state) {
        NameSearchResult r = search_by_name("B");
        benchmark::DoNotOptimize(r.remaining);
    }
}
BENCHMARK(BM_SearchByName)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
