// Pictures of charts drawn side by side: each thread on a graphics context and
// a print job of its own gets the pixels and the printer bytes of the same
// chart drawn alone, whatever the years and clocks of the others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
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
#include "pc/zone.h"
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

// The pixels of a chart drawn on `gc`; empty when it failed.
Pixels chart_pixels(GrContext& gc, const ChartRequest& request) {
    gr_select_adapter_lines(gc, 480);
    if (draw_chart_picture(gc, request).exit_code != 0) return {};
    return Pixels(gr_pixels(gc), gr_pixels(gc) + kGrWidthPx * (gr_max_y(gc) + 1));
}

TEST_F(PictureThreads, ChartsOfManyYearsAndClocksDrawnAtOnceAreTheChartsDrawnAlone) {
    // Each year a date where its daylight-time rule differs from another's.
    const CivilDate dates[] = {{1900, 5, 21}, {1966, 3, 24}, {1974, 0, 6}, {1994, 3, 3}, {2026, 2, 8}, {2100, 2, 14}};
    struct Clock {
        const char* zone;   // null: the PC clock
        int16_t hours;      // the site's standard time, hours west
    };
    const Clock clocks[] = {{nullptr, 5},  {nullptr, 8},           {nullptr, -9},
                            {"America/Los_Angeles", 8}, {"Europe/Berlin", -1}, {"Australia/Sydney", -10},
                            {"Asia/Kolkata", -5}};
    const char* tz = std::getenv("TZ");
    const std::string tz_before = tz ? tz : "(unset)";
    std::vector<ChartRequest> charts;
    for (const CivilDate& date : dates) {
        for (const Clock& c : clocks) {
            ChartRequest r = {};
            r.site = inland_site(4016, 7653, c.hours);
            if (c.zone) {
                r.site.zone = zone_find(c.zone);
                ASSERT_GT(r.site.zone, 0) << c.zone;
            }
            r.date = date;
            std::snprintf(r.place_title, sizeof r.place_title, "%s", c.zone ? c.zone : "PC clock");
            r.tide_mode = starting_tide_mode(r.site);
            charts.push_back(r);
        }
    }
    std::vector<Pixels> alone;
    for (const ChartRequest& r : charts) {
        const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
        alone.push_back(chart_pixels(*gc, r));
        ASSERT_FALSE(alone.back().empty());
    }
    // Every thread draws every chart, each in its own order (11 is prime to their count).
    constexpr int kThreads = 8;
    std::atomic<int> differing = 0;
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<size_t> order(charts.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = (i * 11 + static_cast<size_t>(t) * 5) % order.size();
            const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
            start.arrive_and_wait();
            for (size_t i : order)
                if (chart_pixels(*gc, charts[i]) != alone[i]) ++differing;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(differing, 0) << "of " << kThreads * charts.size() << " charts drawn at once";
    tz = std::getenv("TZ");
    EXPECT_EQ(tz ? tz : "(unset)", tz_before) << "no chart sets the process's zone";
}

}  // namespace
