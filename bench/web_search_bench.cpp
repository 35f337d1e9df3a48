// The web API's answer to a search: the one name search over every name and
// its results as JSON, as /api/search makes them: a short text that fills
// its 20 results early, a whole name, a part of a name, a town with its
// state, and a sound-alike.
#include <benchmark/benchmark.h>

#include "web/endpoints.h"
#include "web/site_search.h"

namespace {

const char* const kTexts[] = {"Harris", "Sandy Hook, New Jersey", "deposit, susquehanna", "Lancaster PA", "Nawilywily"};

void BM_SearchAnswer(benchmark::State& state) {
    build_lookup_tables();
    const char* typed = kTexts[state.range(0)];
    state.SetLabel(typed);
    for (auto _ : state) {
        std::string json = search_results_json(look_up_names(typed, kEveryKind, kMaxSearchResults));
        benchmark::DoNotOptimize(json.data());
    }
}
BENCHMARK(BM_SearchAnswer)->DenseRange(0, std::size(kTexts) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
