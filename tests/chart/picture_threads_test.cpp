// Pictures of charts drawn side by side: each thread on a graphics context and
// a print job of its own gets the pixels and the printer bytes of the same
// chart drawn alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "chart/chart.h"
#include "pc/clock.h"
#include "pc/graphics.h"
#include "places/current.h"
#include "print/engine.h"
#include "support/coastal_station.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"

namespace {

using Pixels = std::vector<uint8_t>;

struct Picture {
    Pixels pixels;
    std::string printed;
};

// A chart, its screen, and the printer model its picture is printed on.
struct Chart {
    ChartRequest request;
    int lines;
    int16_t printer;
};

// Draws the chart on `gc` and prints it into `path`.
Picture draw(GrContext& gc, const Chart& chart, const std::string& path) {
    gr_select_adapter_lines(gc, chart.lines);
    Picture p;
    if (draw_chart_picture(gc, chart.request).exit_code != 0) return p;
    p.pixels.assign(gr_pixels(gc), gr_pixels(gc) + kGrWidthPx * (gr_max_y(gc) + 1));
    PrnJob job;
    if (print_chart_to_file(job, chart.printer, path.c_str(), prn_graphics_screen(gc)) == 1) p.printed = file_bytes(path);
    return p;
}

class PictureThreads : public ::testing::Test {
protected:
    ScratchDir dir;
    void SetUp() override {
        clock_init_tz();
        ASSERT_TRUE(dir.make("qb_chart_threads_"));
    }
    std::string path(const std::string& name) const { return dir.file(name); }
};

TEST_F(PictureThreads, TwoChartsDrawnAtOnceAreTheChartsDrawnAlone) {
    ChartRequest station = {};
    station.site = coastal_station_site("Reedy Point");
    ASSERT_NE(station.site.tide_table, nullptr);
    station.date = {1994, 5, 21};
    std::strcpy(station.place_title, "Reedy Point");
    station.tide_mode = starting_tide_mode(station.site);
    ChartRequest inland = {};
    inland.site = inland_site(4016, 7653, 5);
    inland.date = {1994, 0, 15};
    std::strcpy(inland.place_title, "Harrisburg");
    inland.tide_mode = starting_tide_mode(inland.site);
    // Different places, dates, screens, tide modes and printer families.
    const Chart charts[2] = {{station, 480, 56}, {inland, 200, 45}};

    Picture alone[2];
    for (int i = 0; i < 2; ++i) {
        const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
        alone[i] = draw(*gc, charts[i], path("alone" + std::to_string(i)));
        ASSERT_FALSE(alone[i].pixels.empty());
        ASSERT_GT(alone[i].printed.size(), 10000u);
    }
    ASSERT_NE(alone[0].pixels, alone[1].pixels);

    constexpr int kRounds = 12;
    std::atomic<int> differing[2] = {0, 0};
    std::latch start(2);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                const Picture p = draw(*gc, charts[i], path("thread" + std::to_string(i)));
                if (p.pixels != alone[i].pixels || p.printed != alone[i].printed) ++differing[i];
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(differing[0], 0) << "of " << kRounds << " station charts";
    EXPECT_EQ(differing[1], 0) << "of " << kRounds << " inland charts";
    EXPECT_FALSE(gr_active(gr_screen())) << "the PC's screen is not touched";
}

}  // namespace
