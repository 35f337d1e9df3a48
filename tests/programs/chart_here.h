#pragma once
// The chart of Reedy Point on 21 June drawn in the test's own process, on a
// graphics context of its own under the zone rule the tool runs with (TZ
// unset), so its pixels can be held against what quillby-predict makes of the
// same chart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "chart/chart.h"
#include "pc/clock.h"
#include "pc/graphics.h"
#include "support/coastal_station.h"
#include "support/zone.h"

// Draws the chart on a screen of `lines` in tide mode `mode`, then runs
// `with_screen` on the context it was drawn on.
inline void draw_reedy_point_here(int lines, int16_t mode, const std::function<void(const GrContext&)>& with_screen) {
    const ScopedZone zone;
    ChartRequest request = {};
    request.site = coastal_station_site("Reedy Point");
    request.date = {1994, 5, 21};
    std::strcpy(request.place_title, "Reedy Point");
    request.tide_mode = mode;
    const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
    gr_select_adapter_lines(*gc, lines);
    EXPECT_EQ(draw_chart_picture(*gc, request).exit_code, 0);
    with_screen(*gc);
}
