// One PNG picture of a 640x480 chart-like screen; and the drawing it takes
// (a line per column, as the chart's column pass makes, plus text).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "frontend/headless/headless.h"
#include "picture/png.h"
#include "pc/graphics.h"
#include "pc/graphics_text.h"

namespace {

// The PC's screen, which the front ends show.
GrContext& gc = gr_screen();

void open_graphics() {
    headless_install();
    gr_install_driver(gc, kGrEgaVga);
    for (int f : {kGrTriplexFont, kGrSmallFont, kGrSansSerifFont}) gr_install_font(gc, f);
    gr_init(gc);
}

// Bars, shading lines, a curve and text in most colours.
void draw_picture() {
    gr_clear(gc);
    gr_set_color(gc, 15);
    gr_rectangle(gc, 0, 10, 639, 479);
    gr_set_text_justify(gc, kGrCenterText, kGrTopText);
    gr_text_xy(gc, 320, 0, "Chart of Harrisburg Predictions { 1994 }");
    gr_set_text_style(gc, kGrTriplexFont, kGrHorizontal, 4);
    gr_set_color(gc, 14);
    gr_text_xy(gc, 320, 16, "Quillby");
    gr_set_text_style(gc, kGrDefaultFont, kGrHorizontal, 1);
    gr_set_write_mode(gc, kGrXorPut);
    gr_move_to(gc, 1, 446);
    for (int i = 1; i < 639; ++i) {
        gr_set_color(gc, 9);
        gr_line(gc, i, 263 + static_cast<int>(60 * std::sin(i / 25.0)), i, 446);
        gr_set_color(gc, 14);
        if ((i / 100) % 2) gr_line(gc, i, 448, i, 457);
        gr_set_color(gc, 12);
        if ((i / 120) % 2) gr_line(gc, i, 458, i, 467);
        gr_set_color(gc, 15);
        gr_line_to(gc, i, 300 + static_cast<int>(100 * std::sin(i / 40.0)));
    }
    gr_set_write_mode(gc, kGrCopyPut);
    gr_set_color(gc, 13);
    gr_text_xy(gc, 320, 470, "Moon is FULL and 99% illuminated   \xB3   Moon is 98% illuminated");
}

void BM_DrawChartLikeScreen(benchmark::State& state) {
    open_graphics();
    for (auto _ : state) {
        draw_picture();
        benchmark::DoNotOptimize(gr_pixels(gc)[1000]);
    }
    headless_uninstall();
}
BENCHMARK(BM_DrawChartLikeScreen)->Unit(benchmark::kMicrosecond);

void BM_WritePng640x480(benchmark::State& state) {
    open_graphics();
    draw_picture();
    std::string path = std::string("/tmp/qb_bench_") + std::to_string(static_cast<long>(getpid())) + ".png";
    for (auto _ : state) {
        std::string error;
        if (!png_save_screen(gc, path.c_str(), &error)) state.SkipWithError(error.c_str());
    }
    std::remove(path.c_str());
    headless_uninstall();
}
BENCHMARK(BM_WritePng640x480)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
