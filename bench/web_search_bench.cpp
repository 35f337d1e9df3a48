// The web API's name search over every place, coastal station and database
// tide station: a short text that fills its 20 results early, a whole name,
// a part of a name and a sound-alike that goes through every site twice.
#include <benchmark/benchmark.h>

#include "web/endpoints.h"
#include "web/site_search.h"

namespace {

const char* const kTexts[] = {"Harris", "Sandy Hook, New Jersey", "deposit, susquehanna", "Nawilywily"};

void BM_SiteSearch(benchmark::State& state) {
    const auto& sites = database_search_sites();
    const char* typed = kTexts[state.range(0)];
    state.SetLabel(typed);
    for (auto _ : state) {
        auto found = search_sites(sites, typed, kMaxSearchResults);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_SiteSearch)->DenseRange(0, std::size(kTexts) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
