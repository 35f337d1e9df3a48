// The four days of events for every place of the database on one date, the
// loop of quillby-predict --all-places; and the sound search over the tables.
#include <benchmark/benchmark.h>

#include "pc/clock.h"
#include "places/current.h"
#include "places/soundex.h"
#include "predict/prediction.h"

namespace {

void BM_EventsForAllPlaces(benchmark::State& state) {
    clock_read_tz();
    const CivilDate date = {1994, 5, 21};
    const auto& places = database_places();
    DayEvents rows[4];
    for (auto _ : state) {
        for (const PlaceRef& p : places) {
            predict_events(place_record(p).site, date, rows);
            benchmark::DoNotOptimize(rows[1].sunrise);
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
