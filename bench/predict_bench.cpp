// The prediction model: one chart's whole prediction and its column pass, and
// every coastal station on every day of the year (tide alone, and the whole
// prediction).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "chart/layout.h"
#include "pc/calendar.h"
#include "pc/clock.h"
#include "places/current.h"
#include "places/tables.h"
#include "predict/activity.h"
#include "predict/prediction.h"
#include "predict/tide.h"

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
                for (int16_t d = 1; d <= month_length(1994, m); ++d) out.push_back({static_cast<int16_t>(a), static_cast<int16_t>(k), m, d});
        }
    }
    return out;
}

// The station as choosing it from the menus makes it the current place.
Site site_of(const StationDay& sd) {
    return place_record({region_count, sd.area_index, sd.place_index}).site;
}

CivilDate date_of(const StationDay& sd) { return {1994, sd.month, sd.day}; }

const ChartGeometry kTideChart = chart_geometry(639, 479, 3);

void BM_WholePrediction(benchmark::State& state) {
    clock_read_tz();
    StationDay chosen = {};
    for (const StationDay& sd : station_days()) {
        const char* name = coastal_areas[sd.area_index].places[sd.place_index].name;
        if (std::strcmp(name, "Breakwater Harbor") == 0 && sd.month == 5 && sd.day == 21) chosen = sd;
    }
    const Site site = site_of(chosen);
    Prediction p;
    for (auto _ : state) {
        predict_chart(site, date_of(chosen), kTideChart, p);
        benchmark::DoNotOptimize(p.activity[320]);
    }
}
BENCHMARK(BM_WholePrediction)->Unit(benchmark::kMicrosecond);

// The column pass of that chart alone (the clock, the tide's bonus, the moon
// and sun spans), on its events and tide, from a cleared score.
void BM_ColumnPass(benchmark::State& state) {
    clock_read_tz();
    Site site = {};
    for (const StationDay& sd : station_days())
        if (std::strcmp(coastal_areas[sd.area_index].places[sd.place_index].name, "Breakwater Harbor") == 0)
            site = site_of(sd);
    Prediction p;
    predict_chart(site, {1994, 5, 21}, kTideChart, p);
    for (auto _ : state) {
        std::memset(p.activity_raw, 0, sizeof p.activity_raw);
        run_column_pass(p, kTideChart, nullptr);
        benchmark::DoNotOptimize(p.activity_raw[320]);
    }
}
BENCHMARK(BM_ColumnPass)->Unit(benchmark::kMicrosecond);

// The tide of one chart, as the prediction computes it.
void BM_TideOneChart(benchmark::State& state) {
    const PreparedTide tide = prepare_tide(harmonic_table_c, 0, {1994, 5, 21});
    float heights[638];
    for (auto _ : state) {
        tide_heights(tide, 638, heights);
        benchmark::DoNotOptimize(heights[637]);
    }
}
BENCHMARK(BM_TideOneChart)->Unit(benchmark::kMicrosecond);

void BM_TideAllStationsYear(benchmark::State& state) {
    clock_read_tz();
    const std::vector<StationDay> all = station_days();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const StationDay& sd : all) {
            const CoastalAreaEntry& area = coastal_areas[sd.area_index];
            const PreparedTide tide = prepare_tide(*area.table, area.places[sd.place_index].tide_time_offset_hmm, date_of(sd));
            float heights[638];
            tide_heights(tide, 638, heights);
            sum += heights[637];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["charts"] = static_cast<double>(all.size());
}
BENCHMARK(BM_TideAllStationsYear)->Unit(benchmark::kMillisecond);

void BM_PredictionAllStationsYear(benchmark::State& state) {
    clock_read_tz();
    const std::vector<StationDay> all = station_days();
    Prediction p;
    for (auto _ : state) {
        for (const StationDay& sd : all) {
            predict_chart(site_of(sd), date_of(sd), kTideChart, p);
            benchmark::DoNotOptimize(p.activity[320]);
        }
    }
    state.counters["charts"] = static_cast<double>(all.size());
}
BENCHMARK(BM_PredictionAllStationsYear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
