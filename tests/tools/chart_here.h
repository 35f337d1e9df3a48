#pragma once
// The chart of Reedy Point on 21 June drawn in the test's own process, on the
// headless screen under the zone rule the tool runs with (TZ unset), so its
// pixels can be held against what quillby-predict makes of the same chart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "chart/chart.h"
#include "frontend/headless/headless.h"
#include "pc/clock.h"
#include "pc/graphics.h"
#include "places/current.h"
#include "places/tables.h"

// Draws the chart on a screen of `lines` in tide mode `mode`, then runs
// `with_screen` while the chart is on the screen.
inline void draw_reedy_point_here(int lines, int16_t mode, const std::function<void()>& with_screen) {
    const char* tz = std::getenv("TZ");
    const std::string kept_tz = tz ? tz : "";
    unsetenv("TZ");
    clock_init_tz();
    ChartRequest request = {};
    for (int16_t a = 0; a < coastal_area_count; ++a)
        for (int16_t k = 0; k < coastal_areas[a].place_count; ++k)
            if (std::strcmp(coastal_areas[a].places[k].name, "Reedy Point") == 0) {
                request.site = place_record({region_count, a, k}).site;
            }
    request.date = {1994, 5, 21};
    std::strcpy(request.place_title, "Reedy Point");
    request.tide_mode = mode;
    headless_install(false);
    gr_select_adapter_lines(lines);
    EXPECT_EQ(draw_chart_picture(request).exit_code, 0);
    with_screen();
    headless_uninstall();
    if (tz) setenv("TZ", kept_tz.c_str(), 1);
    clock_init_tz();
}
