// Print jobs of the VGA chart: a LaserJet at 150 dpi (1200 raster rows) and
// an Epson LQ 24-pin (180 dpi, 54 bands), written to a null device.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "pc/ports.h"
#include "print/engine.h"

namespace {

// A chart-like screen: frame, bars, a curve, ticks.
std::vector<uint8_t> chart_pixels(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h, 0);
    auto bar = [&](int l, int t, int r, int b, uint8_t c) {
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) px[static_cast<size_t>(y) * w + x] = c;
    };
    bar(0, 0, w - 1, 0, 15);
    bar(0, h - 1, w - 1, h - 1, 15);
    bar(0, 0, 0, h - 1, 15);
    bar(w - 1, 0, w - 1, h - 1, 15);
    bar(1, 60, 638, 75, 14);
    bar(1, 90, 638, 100, 12);
    for (int x = 1; x < w - 1; x += 10) bar(x, h - 60, x, h - 50, 15);
    for (int x = 1; x < w - 1; ++x) {
        const int y = h / 2 + static_cast<int>(80 * std::sin(x / 50.0));
        bar(x, y, x, y + 2, 10);
    }
    return px;
}

void print_job(benchmark::State& state, int16_t model) {
    const std::vector<uint8_t> px = chart_pixels(640, 480);
    const PrnScreen screen{640, 480, 640, px.data()};
    const char* lpt[3] = {"/dev/null", nullptr, nullptr};
    ports_test_set_devices(lpt, nullptr);
    PrnJob job;
    for (auto _ : state) {
        if (print_chart(job, model, "LPT1", screen) != 1) state.SkipWithError("the job failed");
    }
    ports_test_set_devices(nullptr, nullptr);
    state.counters["rows"] = prn_rows(job);
}

void BM_LaserJet150dpi(benchmark::State& state) { print_job(state, 56); }
void BM_EpsonLq24pin(benchmark::State& state) { print_job(state, 45); }

}  // namespace

BENCHMARK(BM_LaserJet150dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EpsonLq24pin)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
