#pragma once
// Support for the printing tests: a chart-like test picture, a temporary
// working directory, device paths of the ports pointed into it, and the
// geometry a print job should have.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/ports.h"
#include "print/engine.h"
#include "print/printer_defs.h"
#include "support/scratch_dir.h"

// A screen drawn like the chart: a frame, hour ticks, bars in several
// colours (bright ones print, dark ones don't), a curve, a diagonal, single
// pixels in the corners, and a block of noise so that every data byte value
// turns up somewhere.
struct TestPicture {
    int16_t width, height;
    std::vector<uint8_t> pixels;

    TestPicture(int16_t w, int16_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {
        auto put = [&](int x, int y, uint8_t c) {
            if (x >= 0 && x < w && y >= 0 && y < h) pixels[static_cast<size_t>(y) * w + x] = c;
        };
        auto bar = [&](int l, int t, int r, int b, uint8_t c) {
            for (int y = t; y <= b; ++y)
                for (int x = l; x <= r; ++x) put(x, y, c);
        };
        bar(2, 2, w - 3, 2, 15);
        bar(2, h - 3, w - 3, h - 3, 15);
        bar(2, 2, 2, h - 3, 15);
        bar(w - 3, 2, w - 3, h - 3, 15);
        for (int x = 12; x < w - 3; x += 26) bar(x, h - 40, x, h - 30, x % 4 ? 9 : 7);
        bar(100, 40, 400, 60, 12);
        bar(120, 70, 380, 80, 4);
        bar(30, 90, 200, 95, 14);
        bar(210, 90, 300, 95, 6);
        for (int x = 20; x < w - 20; ++x) {
            const int y = h / 2 + static_cast<int>(60.0 * std::sin(x / 40.0));
            bar(x, y, x, y + 1, 10);
        }
        for (int i = 0; i < h - 10; ++i) put(5 + i * (w - 10) / (h - 10), 5 + i, 11);
        uint32_t seed = 12345;
        for (int y = h - 120; y < h - 50; ++y)
            for (int x = 440; x < 600; ++x) {
                seed = seed * 1103515245u + 12345u;
                put(x, y, static_cast<uint8_t>(seed >> 16 & 15));
            }
        put(0, 0, 15);
        put(w - 1, 0, 13);
        put(0, h - 1, 14);
        put(w - 1, h - 1, 9);
    }
    PrnScreen screen() const { return {width, height, width, pixels.data()}; }
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A fresh working directory per test; the parallel and serial ports point
// at files inside it.
class PrintTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    std::filesystem::path work_dir;

    void SetUp() override {
        ASSERT_TRUE(scratch.make("qb_print_", true));
        work_dir = scratch.path();
        point_ports_at_files();
    }
    void TearDown() override {
        ports_test_set_devices(nullptr, nullptr);
        scratch.remove();
    }

    std::string path(const char* name) const { return (work_dir / name).string(); }

    // LPT1..3 and COM1..4 write to files lpt1..lpt3, com1..com4 in the work
    // directory (created empty, as a device would be there).
    void point_ports_at_files() {
        for (const char* n : {"lpt1", "lpt2", "lpt3", "com1", "com2", "com3", "com4"}) std::ofstream(path(n)).flush();
        lpt_paths[0] = path("lpt1");
        lpt_paths[1] = path("lpt2");
        lpt_paths[2] = path("lpt3");
        for (int i = 0; i < 4; ++i) com_paths[i] = path(("com" + std::to_string(i + 1)).c_str());
        const char* lpt[3] = {lpt_paths[0].c_str(), lpt_paths[1].c_str(), lpt_paths[2].c_str()};
        const char* com[4] = {com_paths[0].c_str(), com_paths[1].c_str(), com_paths[2].c_str(), com_paths[3].c_str()};
        ports_test_set_devices(lpt, com);
    }

    std::string lpt_paths[3], com_paths[4];
};

inline std::vector<uint8_t> read_bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool file_exists(const std::string& file) { return std::filesystem::exists(file); }

// The dot grid of the chart's job and the screen pixel each dot shows:
// 8.00 inches down the paper and the height from the screen's 4:3 shape.
struct JobGeometry {
    int32_t rows, cols;
    int32_t scale_x, scale_y;
    int x1, y1;

    JobGeometry(const PrinterDef& def, int width_px, int height_px) {
        const int64_t a = int64_t(height_px) * 4 * width_px, b = int64_t(width_px) * 3 * height_px;
        const int64_t height = 800 * b / a;
        rows = static_cast<int32_t>((800 * def.v_dpi + 50) / 100);
        cols = static_cast<int32_t>((height * def.h_dpi + 50) / 100);
        scale_x = static_cast<int32_t>((int64_t(rows) * 2000 + width_px) / (2 * width_px));
        scale_y = static_cast<int32_t>((int64_t(cols) * 2000 + height_px) / (2 * height_px));
        x1 = width_px - 1;
        y1 = height_px - 1;
    }
    // The screen column of printer row r (down the paper): the top of the
    // paper shows the right edge of the screen.
    int screen_x(int r) const {
        const int64_t d = rows - 1 - r;
        return std::min<int>(static_cast<int>((d * 2000 + scale_x) / (2 * scale_x)), x1);
    }
    // The screen row of printer column c (across the paper).
    int screen_y(int c) const {
        return std::min<int>(static_cast<int>((int64_t(c) * 2000 + scale_y) / (2 * scale_y)), y1);
    }
};
