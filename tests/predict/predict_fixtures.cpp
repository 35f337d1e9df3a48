#include "predict_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "astro/chart_clock.h"
#include "pc/clock.h"
#include "pc/zone.h"
#include "places/current.h"

namespace {

// Every test of this folder runs under the US Eastern rule of 1994.
struct EasternTime : ::testing::Environment {
    void SetUp() override {
        setenv("TZ", "EST5EDT,M4.1.0,M10.5.0", 1);
        clock_test_reread_tz();
    }
};

const auto* const eastern = ::testing::AddGlobalTestEnvironment(new EasternTime);

}  // namespace

CoastalPlace find_station(const char* name) {
    for (int a = 0; a < coastal_area_count; ++a) {
        const CoastalAreaEntry& area = coastal_areas[a];
        for (int k = 0; k < area.place_count; ++k) {
            if (std::strcmp(area.places[k].name, name) == 0)
                return {&area, &area.places[k], static_cast<int16_t>(a), static_cast<int16_t>(k)};
        }
    }
    return {nullptr, nullptr, -1, -1};
}

Site station_site(const CoastalPlace& station) {
    return place_record({region_count, station.area_index, station.place_index}).site;
}

bool is_summer(int month, int day) {
    const ClockRule clock = pc_clock_rule(1994);
    return clock_local(clock, chart_start_time({1994, static_cast<int16_t>(month), static_cast<int16_t>(day)}, clock)).dst;
}

DayEvents quiet_day(float illumination, double daylight_hours) {
    // The sun "rises" at 30 h: never up, but the baseline sees the daylight.
    // The moon's rise and set lie past midnight on both sides: never up.
    DayEvents row{};
    row.sunrise = 30.0;
    row.sunset = 30.0 + daylight_hours;
    row.moonrise = 25.0;
    row.moonset = 26.0;
    row.illumination = illumination;
    row.closeness = 0.5f;
    return row;
}
