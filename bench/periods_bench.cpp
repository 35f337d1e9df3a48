// The day's periods: every place of the database on one date (the chart and
// its periods, the periods of a chart alone, and quillby-predict --all-places
// --what periods on every core), and the calendar of a year for one place.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "chart/layout.h"
#include "pc/clock.h"
#include "places/current.h"
#include "predict/periods.h"
#include "answers/all_places.h"
#include "answers/calendar_feed.h"
#include "answers/job.h"
#include "answers/sink.h"
#include "batch/options.h"

namespace {

constexpr CivilDate kDate = {1994, 5, 21};

void prepare() {
    unsetenv("TZ");
    clock_test_reread_tz();
    database_places();
}

ChartGeometry geometry_of(const Site& site) {
    return chart_geometry(639, 479, starting_tide_mode(site));
}

void BM_PeriodsAllPlacesOneDate(benchmark::State& state) {
    prepare();
    const std::vector<PlaceRef>& places = database_places();
    Prediction p;
    int best = 0;
    for (auto _ : state) {
        for (const PlaceRef& ref : places) {
            const Site site = place_record(ref).site;
            const ChartGeometry g = geometry_of(site);
            predict_chart(site, kDate, g, p);
            const DayPeriods d = predict_periods(site, kDate, g, p);
            best += d.best_count;
        }
    }
    benchmark::DoNotOptimize(best);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(places.size()));
    state.counters["places"] = static_cast<double>(places.size());
}
BENCHMARK(BM_PeriodsAllPlacesOneDate)->Unit(benchmark::kMillisecond);

// The periods of charts already computed: the best times and the transits.
void BM_PeriodsOfAChart(benchmark::State& state) {
    prepare();
    const Site site = {4016, 7653, 5, nullptr, 0, 100};
    const ChartGeometry g = geometry_of(site);
    Prediction p;
    predict_chart(site, kDate, g, p);
    for (auto _ : state) {
        const DayPeriods d = predict_periods(site, kDate, g, p);
        benchmark::DoNotOptimize(d.best_count);
    }
}
BENCHMARK(BM_PeriodsOfAChart)->Unit(benchmark::kMicrosecond);

// The tool's whole path for every place: parsing, threads, CSV rows.
void BM_ToolAllPlacesPeriods(benchmark::State& state) {
    prepare();
    BatchRequest req;
    std::string error;
    if (!parse_batch_request({"--all-places", "--date", "06-21", "--what", "periods"}, req, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int null = open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        OutputSink sink = sink_to_fd(null);
        write_all_places(sink, req.query, req.jobs);
    }
    close(null);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(database_places().size()));
}
BENCHMARK(BM_ToolAllPlacesPeriods)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CalendarYearOnePlace(benchmark::State& state) {
    prepare();
    PlaceRecord target = {};
    target.site = {4016, 7653, 5, nullptr, 0, 100};
    std::vector<CivilDate> year;
    for (int16_t m = 0; m < 12; ++m)
        for (int16_t d = 1; d <= month_length(1994, m); ++d) year.push_back({1994, m, d});
    std::string feed, error;
    for (auto _ : state) {
        feed.clear();
        write_calendar_feed(feed, target, geometry_of(target.site), year, error);
    }
    state.counters["bytes"] = static_cast<double>(feed.size());
}
BENCHMARK(BM_CalendarYearOnePlace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
