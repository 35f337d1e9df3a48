// A day's tide table: the local day's highs and lows of a database station
// (its extremes, on the minute, those of the day in its zone, across the
// change of clocks and in zones east of UTC), and of a coastal station
// against the chart's own curve of its table.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "chart/layout.h"
#include "pc/zone.h"
#include "places/stations.h"
#include "predict/station_curve.h"
#include "predict/tide_table.h"
#include "predict_fixtures.h"
#include "support/coastal_station.h"

namespace {

const TideStationEntry& station(const char* id) {
    const int i = station_by_id(id);
    EXPECT_GE(i, 0) << id;
    return tide_stations[i < 0 ? 0 : i];
}

}  // namespace

// Each entry is one of the station's extremes, its instant rounded to the
// minute, and every extreme whose minute falls on the local day is there.
TEST(TideTable, TheLocalDaysExtremesOnTheMinute) {
    const struct {
        const char* id;
        CivilDate date;
    } cases[] = {
        {"noaa/8443970", {2026, 2, 8}},                        // Boston, the day the clocks go forward
        {"noaa/8443970", {2026, 10, 1}},                       // and back
        {"noaa/9447130", {2026, 0, 1}},                        // Seattle, New Year's day
        {"ticon/tokyo-ma15-jpn-jodc_jma", {2026, 5, 21}},      // nine hours east of UTC
        {"ticon/fort_denison-333-aus-uhslc_fd", {2026, 11, 31}},
        {"noaa/8630055", {2026, 6, 4}},                        // Franklin City, an offset station
    };
    for (const auto& c : cases) {
        const TideStationEntry& s = station(c.id);
        const int16_t zone = zone_find(s.zone);
        ASSERT_GT(zone, 0) << s.zone;
        const ClockRule clock = site_clock_rule(zone, c.date.year);
        const std::vector<TideTableEntry> table = day_tide_table(s.tide, clock, c.date);
        const int64_t year_start = int64_t{86400} * days_since_1970(c.date.year, 0, 1);
        std::vector<TideTableEntry> want;
        for (const TideExtreme& e : station_extremes(s.tide, c.date.year, -48, 366 * 24)) {
            const double t = year_start + e.hour * 3600;
            const int64_t minute = static_cast<int64_t>(std::floor(std::round(t) / 60 + 0.5)) * 60;
            const LocalTime l = clock_local(clock, minute);
            if (l.year == c.date.year && l.month == c.date.month && l.day == c.date.day)
                want.push_back({minute, e.height_m, e.high});
        }
        ASSERT_GE(want.size(), 2u) << c.id;
        ASSERT_EQ(table.size(), want.size()) << c.id;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(table[i].time, want[i].time) << c.id << " " << i;
            EXPECT_EQ(table[i].time % 60, 0) << c.id;
            EXPECT_NEAR(table[i].height_m, want[i].height_m, 1e-9) << c.id;
            EXPECT_EQ(table[i].high, want[i].high) << c.id;
            if (i > 0) {
                EXPECT_NE(table[i].high, table[i - 1].high) << c.id << ": highs and lows in turn";
            }
        }
    }
}

// A coastal station's table against its chart: the chart's 6-minute curve
// (the 1994 factors, the quarter-wave cosine) has its highs and lows within a
// column or two of the table's, at the same heights to a few hundredths of a
// foot once the place's ratio is taken out.
TEST(TideTable, CoastalStationsAgreeWithTheirChartsCurve) {
    const char* const names[] = {"Breakwater Harbor", "Reedy Point", "Marcus Hook", ".   Girard Point"};
    const CivilDate dates[] = {{1994, 5, 21}, {1994, 0, 2}, {1994, 10, 15}};
    int checked = 0;
    for (const char* name : names) {
        const Site site = coastal_station_site(name);
        ASSERT_NE(site.tide_table, nullptr) << name;
        for (const CivilDate& date : dates) {
            auto p = std::make_unique<Prediction>();
            ASSERT_TRUE(predict_chart(site, date, chart_geometry(639, 479, 3), *p));
            const double ratio = site.tide_height_ratio_percent / 100.0;
            for (const TideTableEntry& e : site_tide_table(site, date)) {
                // The chart's column of the entry, and the curve's own extreme near it.
                const int column = 1 + static_cast<int>(std::lround((e.time - p->start_time) / 360.0));
                ASSERT_TRUE(column > 3 && column < p->column_count - 3) << name;
                int best = column;
                for (int k = column - 3; k <= column + 3; ++k)
                    if (e.high ? p->tide_ft[k] > p->tide_ft[best] : p->tide_ft[k] < p->tide_ft[best]) best = k;
                EXPECT_LE(std::abs(best - column), 2) << name << " " << date.month + 1 << "/" << date.day;
                EXPECT_NEAR(e.height_m / kMetresPerFoot / ratio, p->tide_ft[best], 0.05) << name;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 30);
}

TEST(TideTable, APlaceWithoutATideHasNone) {
    const Site inland = {4016, 7653, 5, nullptr, 0, 100};
    EXPECT_TRUE(site_tide_table(inland, {1994, 5, 21}).empty());
}
