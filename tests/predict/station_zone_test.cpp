// A database station's chart runs on its own zone's clock: the Pacific,
// Alaskan and Hawaiian zones on the daylight-saving days of 2026 (Hawaii has
// none), midnight marks and labels where the zone puts them, and the events in
// the zone's time.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "chart/drawing.h"
#include "chart/layout.h"
#include "pc/zone.h"
#include "places/stations.h"
#include "predict/prediction.h"

namespace {

struct Midnights : ColumnMarks {
    std::vector<int> columns;
    void on_hour_mark(int column, int hour, int) override {
        if (hour == 0) columns.push_back(column);
    }
};

int station_named(const char* id) {
    const int found = station_by_id(id);
    EXPECT_GE(found, 0) << id;
    return found < 0 ? 0 : found;
}

struct ZoneCase {
    const char* station;
    const char* zone;
    CivilDate date;
    std::vector<int> midnights;   // columns of the three midnights
    const char* first_label;      // column 1
    int later_column;             // a column just after the change (1:00 a second time in November) ...
    const char* later_label;      // ... and its clock
    double sunrise_shift_hours;   // the date's sunrise less the day before's, about
};

}  // namespace

TEST(StationZone, ClockMidnightsLabelsAndEventsFollowTheStationsZone) {
    const std::vector<ZoneCase> cases = {
        // Daylight time from 2:00 on 8 March: the day has 23 hours.
        {"noaa/9447130", "America/Los_Angeles", {2026, 2, 8}, {81, 311, 551}, "16:00", 101,
         "3:00", 1.0},
        {"noaa/9452210", "America/Juneau", {2026, 2, 8}, {81, 311, 551},
         "16:00", 101, "3:00", 1.0},
        {"noaa/1612340", "Pacific/Honolulu", {2026, 2, 8}, {81, 321, 561},
         "16:00", 101, "2:00", 0.0},
        // Standard time again from 2:00 on 1 November: 25 hours.
        {"noaa/9447130", "America/Los_Angeles", {2026, 10, 1}, {71, 321, 561}, "17:00", 91,
         "1:00", -1.0},
        {"noaa/9452210", "America/Juneau", {2026, 10, 1}, {71, 321, 561},
         "17:00", 91, "1:00", -1.0},
        {"noaa/1612340", "Pacific/Honolulu", {2026, 10, 1}, {81, 321, 561},
         "16:00", 101, "2:00", 0.0},
    };
    const ChartGeometry geometry = chart_geometry(639, 479, 3);
    for (const ZoneCase& c : cases) {
        const std::string what = std::string(c.station) + " on " + std::to_string(c.date.month + 1) + "/" +
                                 std::to_string(c.date.day);
        Site site;
        ASSERT_TRUE(station_site(station_named(c.station), c.date.year, site)) << what;
        EXPECT_STREQ(zone_name(site.zone), c.zone);
        auto p = std::make_unique<Prediction>();
        Midnights marks;
        ASSERT_TRUE(predict_chart(site, c.date, geometry, *p, &marks)) << what;
        EXPECT_EQ(marks.columns, c.midnights) << what;
        EXPECT_STREQ(p->labels[0], c.first_label) << what;
        EXPECT_STREQ(p->labels[c.later_column - 1], c.later_label) << what;
        for (int m : c.midnights) EXPECT_STREQ(p->labels[m - 1], "0:00") << what;
        EXPECT_NEAR(p->events[1].sunrise - p->events[0].sunrise, c.sunrise_shift_hours, 0.1) << what;
        // The day labels are the zone's dates.
        EXPECT_EQ(chart_day_label(c.date, 0, site_clock_rule(site.zone, c.date.year)).substr(7, 6),
                  std::string(c.date.month == 2 ? "Mar 08" : "Nov 01"))
            << what;
    }
}

// Zone names: what the zone library is asked for and what it refuses.
TEST(StationZone, ZoneNamesAreCheckedBeforeTheZoneDatabaseIsRead) {
    for (const char* bad : {"", "/etc/passwd", "../zone", "America/../../x", "America//New_York", "a b",
                            "America/New_York/", "Mars/Olympus_Mons"})
        EXPECT_LT(zone_find(bad), 0) << bad;
    const int16_t la = zone_find("America/Los_Angeles");
    ASSERT_GT(la, 0);
    EXPECT_EQ(zone_find("America/Los_Angeles"), la);   // loaded once
    const ClockRule clock = site_clock_rule(la, 2026);
    EXPECT_EQ(clock_std_offset_seconds(clock, 1782864000), 8 * 3600);    // 1 July 2026: daylight time
    EXPECT_EQ(clock_offset_west_seconds(clock, 1782864000), 7 * 3600);
    EXPECT_EQ(clock_local(clock, 1782864000).hour, 17);                   // 00:00 UTC is 17:00 PDT
    EXPECT_TRUE(clock_local(clock, 1782864000).dst);
    EXPECT_EQ(clock_local(clock, 1782864000).wday, 2);                    // Tuesday 30 June
}

// Made-up names of a zone's form are refused without being kept: a server asked
// for a stream of them stays the size it was (the zone library alone would keep
// each name it was asked for, some 140 bytes apiece).
TEST(StationZone, UnknownZoneNamesAreNotKept) {
    const auto resident_kib = [] {
        std::ifstream statm("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return resident * (sysconf(_SC_PAGESIZE) / 1024);
    };
    const long before = resident_kib();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 100000; ++i) {
        const std::string name = "Nowhere/Zone_" + std::to_string(i) + "_with_a_name_as_long_as_some_real_ones";
        ASSERT_LT(zone_find(name.c_str()), 0) << name;
    }
    EXPECT_LT(resident_kib() - before, 4096) << before << " KiB before";
}

// Charts of stations in different zones on several threads at once give what
// each gives alone: no process-wide zone is involved.
TEST(StationZone, ChartsInManyZonesAtOnceOnThreads) {
    const char* names[] = {"noaa/9447130", "noaa/1612340",
                           "noaa/9452210", "noaa/8531680"};
    const CivilDate date = {2026, 2, 8};
    const ChartGeometry geometry = chart_geometry(639, 479, 3);
    std::vector<Site> sites(4);
    std::vector<std::unique_ptr<Prediction>> alone;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(station_site(station_named(names[i]), 2026, sites[i]));
        alone.push_back(std::make_unique<Prediction>());
        predict_chart(sites[i], date, geometry, *alone.back());
    }
    std::vector<std::unique_ptr<Prediction>> together(16);
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        together[t] = std::make_unique<Prediction>();
        threads.emplace_back([&, t] { predict_chart(sites[t % 4], date, geometry, *together[t]); });
    }
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < 16; ++t) {
        const Prediction& a = *alone[t % 4];
        const Prediction& b = *together[t];
        EXPECT_EQ(std::memcmp(a.labels, b.labels, sizeof a.labels), 0) << names[t % 4];
        EXPECT_EQ(std::memcmp(a.tide_ft, b.tide_ft, sizeof a.tide_ft), 0) << names[t % 4];
        EXPECT_EQ(std::memcmp(a.activity, b.activity, sizeof a.activity), 0) << names[t % 4];
    }
}
