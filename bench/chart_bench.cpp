// The chart: one complete picture on the 640x480 screen (no waits, no
// keyboard: a picture takes no time of its own), inland and with the tide,
// on one thread and on several at once (each its own graphics context), and
// one PNG picture of the drawn screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "chart/chart.h"
#include "picture/png.h"
#include "pc/clock.h"
#include "pc/graphics.h"
#include "places/current.h"
#include "places/tables.h"

namespace {

ChartRequest inland_request() {
    ChartRequest r = {};
    r.site = inland_site(4016, 7653, 5);
    r.date = {1994, 5, 21};
    std::strcpy(r.place_title, "Harrisburg");
    r.tide_mode = 0;
    return r;
}

ChartRequest station_request(const char* name) {
    ChartRequest r = inland_request();
    for (int16_t a = 0; a < coastal_area_count; ++a)
        for (int16_t k = 0; k < coastal_areas[a].place_count; ++k)
            if (std::strcmp(coastal_areas[a].places[k].name, name) == 0) {
                r.site = place_record({region_count, a, k}).site;
            }
    std::strcpy(r.place_title, name);
    r.tide_mode = 3;
    return r;
}

void draw(benchmark::State& state, const ChartRequest& request) {
    if (state.thread_index() == 0) clock_read_tz();
    const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
    for (auto _ : state) {
        const ChartResult r = draw_chart_picture(*gc, request);
        benchmark::DoNotOptimize(r.exit_code);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DrawChartInland(benchmark::State& state) { draw(state, inland_request()); }
BENCHMARK(BM_DrawChartInland)->Unit(benchmark::kMicrosecond);

void BM_DrawChartTide(benchmark::State& state) { draw(state, station_request("Reedy Point")); }
BENCHMARK(BM_DrawChartTide)->Unit(benchmark::kMicrosecond);
// Charts drawn side by side (items_per_second: charts a second over all threads).
BENCHMARK(BM_DrawChartTide)->Unit(benchmark::kMicrosecond)->Threads(4)->UseRealTime();

void BM_WriteChartPng(benchmark::State& state) {
    clock_read_tz();
    const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
    draw_chart_picture(*gc, station_request("Reedy Point"));
    const std::string path = "/tmp/quillby-bench-chart-" + std::to_string(getpid()) + ".png";
    for (auto _ : state) benchmark::DoNotOptimize(png_save_screen(*gc, path.c_str()));
    unlink(path.c_str());
}
BENCHMARK(BM_WriteChartPng)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
