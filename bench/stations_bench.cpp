// Stations of the tide database (Sandy Hook, NJ, and the offset station
// Franklin City, VA): one chart's prediction and drawing for a
// reference and an offset station against a station of the coastal list, and
// the batch tool's start-up (a whole run of a small request, spawned).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/layout.h"
#include "pc/clock.h"
#include "places/current.h"
#include "places/stations.h"
#include "places/tables.h"
#include "predict/prediction.h"

extern char** environ;

namespace {

const CivilDate kDate = {2026, 5, 21};
const ChartGeometry kTideChart = chart_geometry(639, 479, 3);

Site system_station(const char* name) {
    for (int16_t a = 0; a < coastal_area_count; ++a)
        for (int16_t k = 0; k < coastal_areas[a].place_count; ++k)
            if (std::strcmp(coastal_areas[a].places[k].name, name) == 0) return place_record({region_count, a, k}).site;
    return {};
}

Site database_station(const char* id) {
    Site site = {};
    station_site(station_by_id(id), kDate.year, site);
    return site;
}

void predict(benchmark::State& state, const Site& site) {
    clock_read_tz();
    Prediction p;
    for (auto _ : state) {
        predict_chart(site, kDate, kTideChart, p);
        benchmark::DoNotOptimize(p.activity[320]);
    }
}

void BM_PredictSystemStation(benchmark::State& s) { predict(s, system_station("Reedy Point")); }
void BM_PredictReferenceStation(benchmark::State& s) { predict(s, database_station("noaa/8531680")); }
void BM_PredictOffsetStation(benchmark::State& s) { predict(s, database_station("noaa/8630055")); }
BENCHMARK(BM_PredictSystemStation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictReferenceStation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictOffsetStation)->Unit(benchmark::kMicrosecond);

void draw(benchmark::State& state, const Site& site) {
    clock_read_tz();
    ChartRequest r = {};
    r.site = site;
    r.date = kDate;
    std::strcpy(r.place_title, "Station");
    r.tide_mode = 3;
    const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
    for (auto _ : state) {
        const ChartResult result = draw_chart_picture(*gc, r);
        benchmark::DoNotOptimize(result.exit_code);
    }
}

void BM_DrawSystemStation(benchmark::State& s) { draw(s, system_station("Reedy Point")); }
void BM_DrawReferenceStation(benchmark::State& s) { draw(s, database_station("noaa/8531680")); }
void BM_DrawOffsetStation(benchmark::State& s) { draw(s, database_station("noaa/8630055")); }
BENCHMARK(BM_DrawSystemStation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawReferenceStation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOffsetStation)->Unit(benchmark::kMicrosecond);

// One run of quillby-predict (from the build folder the benchmarks run in),
// output to /dev/null: its start-up and a small request.
void run_tool(benchmark::State& state, std::vector<std::string> args) {
    args.insert(args.begin(), "./quillby-predict");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("can't start ./quillby-predict");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("quillby-predict failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&files);
}

void BM_ToolStartupHelp(benchmark::State& s) { run_tool(s, {"--help"}); }
void BM_ToolSystemStationEvents(benchmark::State& s) {
    run_tool(s, {"--station", "Reedy Point", "--date", "06-21", "--year", "2026"});
}
void BM_ToolDatabaseStationByName(benchmark::State& s) {
    run_tool(s, {"--station", "Sandy Hook", "--date", "06-21", "--year", "2026", "--what", "events,tide"});
}
void BM_ToolNearestStation(benchmark::State& s) { run_tool(s, {"--place", "Lancaster", "--nearest-station"}); }
BENCHMARK(BM_ToolStartupHelp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolSystemStationEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolDatabaseStationByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolNearestStation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
