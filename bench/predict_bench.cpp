// The prediction model: one chart's whole prediction, and every coastal
// station on every day of the year (tide alone, and the whole prediction).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "astro/chart_clock.h"
#include "astro/events.h"
#include "chart/layout.h"
#include "pc/clock.h"
#include "places/current.h"
#include "places/tables.h"
#include "predict/activity.h"
#include "predict/tide.h"
#include "shell/app_state.h"

namespace {

struct StationDay {
    int16_t area_index, place_index;
    int16_t month, day;
};

// Every station of the coastal list (not the heading) with every date of the year.
std::vector<StationDay> station_days() {
    std::vector<StationDay> out;
    for (int a = 0; a < coastal_area_count; ++a) {
        const CoastalAreaEntry& area = coastal_areas[a];
        for (int k = 0; k < area.place_count; ++k) {
            if (area.places[k].name[0] == '#') continue;
            for (int16_t m = 0; m < 12; ++m)
                for (int16_t d = 1; d <= month_lengths[m]; ++d) out.push_back({static_cast<int16_t>(a), static_cast<int16_t>(k), m, d});
        }
    }
    return out;
}

// The station becomes the current place as choosing it from the menus does.
void select(const StationDay& sd) {
    app.region_index = region_count;   // the coastal list
    app.area_index = sd.area_index;
    app.place_index = sd.place_index;
    select_current_place();
    app.month = sd.month;
    app.day = sd.day;
}

// A chart draw's computation: scale, events, tide, column pass, smoothing.
void whole_prediction() {
    tide_scale(*app.tide_table, app.tide_height_ratio);
    clear_activity();
    compute_day_events(chart_start_time(app.month, app.day));
    prepare_tide(*app.tide_table, app.tide_time_offset, app.month, app.day);
    run_column_pass(day_events, nullptr);
    smooth_activity(nullptr);
}

void setup() {
    clock_init_tz();
    set_screen_size(639, 479);
    tide_mode = 3;
}

void BM_WholePrediction(benchmark::State& state) {
    setup();
    const std::vector<StationDay> all = station_days();
    for (const StationDay& sd : all) {
        const char* name = coastal_areas[sd.area_index].places[sd.place_index].name;
        if (std::strcmp(name, "Breakwater Harbor") == 0 && sd.month == 5 && sd.day == 21) select(sd);
    }
    for (auto _ : state) {
        whole_prediction();
        benchmark::DoNotOptimize(activity[320]);
    }
}
BENCHMARK(BM_WholePrediction)->Unit(benchmark::kMicrosecond);

void BM_TideAllStationsYear(benchmark::State& state) {
    setup();
    const std::vector<StationDay> all = station_days();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const StationDay& sd : all) {
            const CoastalAreaEntry& area = coastal_areas[sd.area_index];
            prepare_tide(*area.table, area.places[sd.place_index].tide_time_offset, sd.month, sd.day);
            for (int i = 1; i <= 638; ++i) sum += tide_height_step();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["charts"] = static_cast<double>(all.size());
}
BENCHMARK(BM_TideAllStationsYear)->Unit(benchmark::kMillisecond);

void BM_PredictionAllStationsYear(benchmark::State& state) {
    setup();
    const std::vector<StationDay> all = station_days();
    for (auto _ : state) {
        for (const StationDay& sd : all) {
            select(sd);
            whole_prediction();
            benchmark::DoNotOptimize(activity[320]);
        }
    }
    state.counters["charts"] = static_cast<double>(all.size());
}
BENCHMARK(BM_PredictionAllStationsYear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
