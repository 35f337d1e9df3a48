// The Moon's transits against a table made once with astronomy-engine's
// SearchHourAngle (tests/astro/data/moon_transits.csv, make_moon_transits.js).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astro/chart_clock.h"
#include "astro/timecalc.h"
#include "astro/transit.h"
#include "support/zone.h"

namespace {

constexpr double kUnixEpochDays = 25567.5;   // day number of 1970-01-01 0h UT

struct TablePlace {
    int latitude_ddmm;
    int longitude_ddmm;
    int zone_hours;
    std::vector<long> upper;   // seconds since 1970 UTC
    std::vector<long> lower;
};

long utc_seconds(const std::string& iso) {
    int y, mo, d, h, mi, s;
    if (std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%dZ", &y, &mo, &d, &h, &mi, &s) != 6) return -1;
    return 86400L * days_since_1970(y, mo - 1, d) + 3600L * h + 60L * mi + s;
}

std::map<std::string, TablePlace> read_table() {
    std::map<std::string, TablePlace> places;
    std::ifstream in(QB_SOURCE_DIR "/tests/astro/data/moon_transits.csv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string name, lat, lon, zone, kind, utc;
        std::getline(fields, name, ',');
        std::getline(fields, lat, ',');
        std::getline(fields, lon, ',');
        std::getline(fields, zone, ',');
        std::getline(fields, kind, ',');
        std::getline(fields, utc, ',');
        TablePlace& p = places[name];
        p.latitude_ddmm = std::atoi(lat.c_str());
        p.longitude_ddmm = std::atoi(lon.c_str());
        p.zone_hours = std::atoi(zone.c_str());
        (kind == "upper" ? p.upper : p.lower).push_back(utc_seconds(utc));
    }
    return places;
}

// Every transit the table has in [from, to) is found once, within two minutes,
// and nothing else is found. Returns the largest difference, seconds.
long compare(const std::vector<long>& ours, const std::vector<long>& table, long from, long to,
             const std::string& what) {
    std::vector<long> expected;
    for (long t : table)
        if (t >= from && t < to) expected.push_back(t);
    EXPECT_EQ(ours.size(), expected.size()) << what;
    long worst = 0;
    for (size_t i = 0; i < std::min(ours.size(), expected.size()); ++i) {
        const long diff = std::labs(ours[i] - expected[i]);
        EXPECT_LE(diff, 120) << what << " transit " << i;
        worst = std::max(worst, diff);
    }
    return worst;
}

}  // namespace

TEST(MoonTransits, AYearAtFivePlacesAgreesWithTheReferenceTable) {
    const auto places = read_table();
    ASSERT_EQ(places.size(), 5u);
    const double jan1 = day_number(1, 1.0, 1994);
    for (const auto& [name, p] : places) {
        const double east = -ddmm_degrees(p.longitude_ddmm) * kPi / 180.0;
        const double zone = p.zone_hours;
        std::vector<long> upper, lower;
        int days_without[2] = {0, 0};
        for (int k = 0; k < 365; ++k) {
            const double day_base = jan1 + k + 0.6;
            const MoonTransits m = moon_transits(east, zone, day_base);
            const double midnight = start_of_day(day_base - zone / 24.0) + zone / 24.0;
            ASSERT_NEAR(midnight, jan1 + k + zone / 24.0, 1e-9) << name;
            const double events[2] = {m.upper_hours, m.lower_hours};
            std::vector<long>* lists[2] = {&upper, &lower};
            for (int e = 0; e < 2; ++e) {
                if (events[e] == kNoTransit) {
                    ++days_without[e];
                    continue;
                }
                EXPECT_GE(events[e], 0.0);
                EXPECT_LT(events[e], 24.0);
                lists[e]->push_back(std::lround((midnight + events[e] / 24.0 - kUnixEpochDays) * 86400.0));
            }
        }
        // About twelve days a year lack each transit (the lunar day is 24 h 50 min).
        EXPECT_GE(days_without[0], 10) << name;
        EXPECT_LE(days_without[0], 14) << name;
        const long from = std::lround((jan1 + zone / 24.0 - kUnixEpochDays) * 86400.0);
        const long to = from + 365L * 86400;
        const long worst = std::max(compare(upper, p.upper, from, to, name + " upper"),
                                    compare(lower, p.lower, from, to, name + " lower"));
        RecordProperty(name + "_worst_seconds", static_cast<int>(worst));
        EXPECT_LE(worst, 120) << name;
    }
}

TEST(MoonTransits, HourAngleIsZeroOverheadAndTwelveUnderfoot) {
    // Harrisburg, 1994 June 21, zone 4 (daylight time).
    const double east = -ddmm_degrees(7653) * kPi / 180.0;
    const double day_base = day_number(6, 21.0, 1994) + 0.6;
    const MoonTransits m = moon_transits(east, 4.0, day_base);
    const double midnight = day_number(6, 21.0, 1994) + 4.0 / 24.0;
    ASSERT_NE(m.upper_hours, kNoTransit);
    ASSERT_NE(m.lower_hours, kNoTransit);
    // Moonrise 18:53 and moonset 3:53 that day: overhead shortly before midnight
    // (the rise of the 20th sets on the 21st), underfoot in the forenoon.
    EXPECT_GT(m.upper_hours, 22.0);
    EXPECT_GT(m.lower_hours, 9.0);
    EXPECT_LT(m.lower_hours, 12.0);
    const double h_upper = moon_hour_angle(midnight + m.upper_hours / 24.0, east);
    const double h_lower = moon_hour_angle(midnight + m.lower_hours / 24.0, east);
    EXPECT_LT(std::min(h_upper, 24.0 - h_upper), 1.0 / 3600.0);
    EXPECT_NEAR(h_lower, 12.0, 1.0 / 3600.0);
}

// The transits of a date fall on its local day in every zone, east of UTC to
// the date line and west of it: at the hours found the Moon's hour angle is 0
// or 12 h, counted from the local midnight that begins the date.
TEST(MoonTransits, TheDatesTransitsLieOnItsLocalDayInEveryZone) {
    struct Case {
        const char* tz;
        int16_t latitude_ddmm, longitude_ddmm, zone_hours;
    };
    const Case cases[] = {
        {"EST5", 4016, 7653, 5},          {"HST10", 2118, 15752, 10},    {"SST11", -1416, 17042, 11},
        {"UTC0", 5130, 0, 0},             {"ChST-10", 1328, -14445, -10}, {"MHT-12", 705, -17123, -12},
        {"LINT-14", 152, 15723, -14},     {"AoE12", 13, 17631, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        const ScopedZone zone(c.tz);
        const ClockRule clock = pc_clock_rule(2026);
        const EventSite site = {c.latitude_ddmm, c.longitude_ddmm, c.zone_hours, clock};
        const double east = -ddmm_degrees(c.longitude_ddmm) * kPi / 180.0;
        for (int k = 0; k < 30; ++k) {
            const CivilDate date = date_after_1970(days_since_1970(2026, 0, 1) + k);
            const MoonTransits m = date_moon_transits(site, date, chart_start_time(date, clock));
            const double midnight = day_number(date.month + 1, date.day, date.year) + c.zone_hours / 24.0;
            const double hours[2] = {m.upper_hours, m.lower_hours};
            for (int e = 0; e < 2; ++e) {
                if (hours[e] == kNoTransit) continue;
                double miss = moon_hour_angle(midnight + hours[e] / 24.0, east) - 12.0 * e;
                miss -= 24.0 * std::floor(miss / 24.0 + 0.5);
                EXPECT_LT(std::fabs(miss), 1e-3) << date.month + 1 << "-" << date.day << (e ? " lower" : " upper");
            }
        }
    }
}
