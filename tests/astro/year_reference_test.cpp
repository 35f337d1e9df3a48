// A year of rise and set times far north and across the date line, against a
// table made once with astronomy-engine (data/rise_set_2026.csv, made by
// data/make_rise_set.js): the days without a rise or set, the up-or-down
// state, the times of both bodies, and each row on its own local day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/chart_clock.h"
#include "astro/events.h"
#include "pc/calendar.h"
#include "pc/clock.h"
#include "support/zone.h"

// "up", "down" or "crosses" in failure messages.
static void PrintTo(AllDay state, std::ostream* os) {
    *os << (state == AllDay::up ? "up" : state == AllDay::down ? "down" : "crosses");
}

namespace {

// Every rise and set of one body in one local day, local clock hours.
struct ReferenceDay {
    std::vector<double> rises, sets;
    std::string state;   // "up" or "down" all day, or empty
};

std::vector<double> hours_list(const std::string& text) {
    std::vector<double> hours;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ';'))
        if (!item.empty()) hours.push_back(std::strtod(item.c_str(), nullptr));
    return hours;
}

// The table, by "place,date,body".
std::map<std::string, ReferenceDay> read_reference() {
    std::map<std::string, ReferenceDay> table;
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/tests/astro/data/rise_set_2026.csv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("place,", 0) == 0) continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string item;
        while (std::getline(ss, item, ',')) f.push_back(item);
        while (f.size() < 6) f.emplace_back();
        table[f[0] + "," + f[1] + "," + f[2]] = {hours_list(f[3]), hours_list(f[4]), f[5]};
    }
    return table;
}

struct Place {
    const char* name;
    int16_t latitude_ddmm, longitude_ddmm, zone_hours;
    const char* tz;   // the place's clock
    double moon_mean_minutes;   // bound of the mean Moon difference from SearchRiseSet
};

// The Moon's horizon here lies 16' below SearchRiseSet's (50' under its upper
// limb rather than 34'): a minute or so of time at the equator, more the
// flatter the Moon's path, about five minutes on average beyond 70 degrees.
const Place kPlaces[] = {
    {"anchorage", 6113, 14954, 9, "AKST9AKDT,M3.2.0,M11.1.0", 5.0},
    {"fairbanks", 6450, 14743, 9, "AKST9AKDT,M3.2.0,M11.1.0", 5.0},
    {"utqiagvik", 7117, 15647, 9, "AKST9AKDT,M3.2.0,M11.1.0", 6.0},
    {"guam", 1328, -14445, -10, "ChST-10", 5.0},
    {"majuro", 705, -17123, -12, "MHT-12", 5.0},
};

std::string iso(const CivilDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month + 1, d.day);
    return text;
}

// Minutes from `hours` to the nearest of `list`.
double minutes_to_nearest(double hours, const std::vector<double>& list) {
    double best = 1e9;
    for (double h : list) best = std::min(best, std::fabs(hours - h) * 60.0);
    return best;
}

// True when every time of `list` lies within `minutes` of midnight.
bool all_at_midnight(const std::vector<double>& list, double minutes) {
    for (double h : list)
        if (std::min(h, 24.0 - h) * 60.0 > minutes) return false;
    return true;
}

AllDay state_of(const std::string& text) {
    return text == "up" ? AllDay::up : text == "down" ? AllDay::down : AllDay::crosses;
}

// One event of one row against the reference day: its time within
// `tolerance_minutes` of a reference time (the earlier of two rises, the
// later of two sets), or no time where the reference has none. The searches
// can miss an event in the last minutes before or after midnight, where their
// estimates jump across the day's ends.
struct EventCheck {
    int compared = 0, missed_at_midnight = 0, failures = 0;
    double sum_minutes = 0.0, max_minutes = 0.0;

    void check(const std::string& where, bool found, double hours, const std::vector<double>& ref,
               bool rise, double tolerance_minutes) {
        if (ref.empty()) {
            if (found) fail(where + ": no such event in the day, the row has " + std::to_string(hours));
            return;
        }
        if (!found) {
            if (all_at_midnight(ref, 5.0))
                ++missed_at_midnight;
            else
                fail(where + ": missing, the day has one at " + std::to_string(ref[0]));
            return;
        }
        const double kept = rise ? ref.front() : ref.back();
        const double minutes = std::fabs(hours - kept) * 60.0;
        ++compared;
        sum_minutes += minutes;
        max_minutes = std::max(max_minutes, minutes);
        if (minutes > tolerance_minutes)
            fail(where + ": " + std::to_string(hours) + " against " + std::to_string(kept));
    }
    void fail(const std::string& what) {
        if (++failures <= 10) ADD_FAILURE() << what;
    }
};

TEST(YearReference, EveryRowOf2026AtFivePlaces) {
    const std::map<std::string, ReferenceDay> table = read_reference();
    ASSERT_EQ(table.size(), 5u * 365 * 3) << "tests/astro/data/rise_set_2026.csv";

    for (const Place& place : kPlaces) {
        const ScopedZone zone(place.tz);
        const ClockRule clock = pc_clock_rule(2026);
        const EventSite site = {place.latitude_ddmm, place.longitude_ddmm, place.zone_hours, clock};
        EventCheck sun, moon, moon_search;
        int states = 0, rows_checked = 0;
        for (int yday = 0; yday < 365; ++yday) {
            const CivilDate date = date_after_1970(days_since_1970(2026, 0, 1) + yday);
            DayEvents rows[4];
            compute_day_events(site, date, chart_start_time(date, clock), rows);
            for (int i = 0; i < 4; ++i) {
                const CivilDate day = date_after_1970(days_since_1970(date.year, date.month, date.day) + i - 1);
                if (day.year != 2026) continue;
                const std::string key = std::string(place.name) + "," + iso(day) + ",";
                const ReferenceDay& s = table.at(key + "sun");
                const ReferenceDay& m = table.at(key + "moon_h50");
                const ReferenceDay& m_search = table.at(key + "moon");
                const DayEvents& r = rows[i];
                const std::string where = key + " row " + std::to_string(i);
                ++rows_checked;

                EXPECT_EQ(r.sun_all_day, state_of(s.state)) << where << " sun";
                EXPECT_EQ(r.moon_all_day, state_of(m.state)) << where << " moon";
                states += !s.state.empty() + !m.state.empty();

                const bool sun_crosses = r.sun_all_day == AllDay::crosses;
                const bool moon_crosses = r.moon_all_day == AllDay::crosses;
                sun.check(where + " sunrise", sun_crosses && r.sunrise != 0.0, r.sunrise, s.rises, true, 1.0);
                sun.check(where + " sunset", sun_crosses && r.sunset != 24.0, r.sunset, s.sets, false, 1.0);
                moon.check(where + " moonrise", moon_crosses && r.moonrise != 0.0, r.moonrise, m.rises, true, 2.0);
                moon.check(where + " moonset", moon_crosses && r.moonset != 24.0, r.moonset, m.sets, false, 2.0);
                // The same times against SearchRiseSet's horizon, where both have them.
                const auto against_search = [&](bool found, double hours, const std::vector<double>& ref) {
                    if (!found || ref.empty()) return;
                    moon_search.sum_minutes += minutes_to_nearest(hours, ref);
                    ++moon_search.compared;
                };
                against_search(moon_crosses && r.moonrise != 0.0, r.moonrise, m_search.rises);
                against_search(moon_crosses && r.moonset != 24.0, r.moonset, m_search.sets);
            }
        }
        EXPECT_EQ(rows_checked, 365 * 4 - 4) << place.name;   // rows of 2025 and 2027 aside
        EXPECT_EQ(sun.failures + moon.failures, 0) << place.name;
        EXPECT_LT(moon.sum_minutes / moon.compared, 0.5) << place.name;
        EXPECT_LT(moon_search.sum_minutes / moon_search.compared, place.moon_mean_minutes) << place.name;
        // Most events are compared; the few missed lie at midnight.
        EXPECT_LT(sun.missed_at_midnight + moon.missed_at_midnight, 20) << place.name;
        if (std::string(place.name) == "utqiagvik" || std::string(place.name) == "fairbanks") {
            EXPECT_GT(states, 50) << place.name << ": rows up or down all day";
        }
        std::printf("%-10s sun %4d events, mean %.2f max %.2f min; moon %4d, mean %.2f max %.2f min "
                    "(%.2f from SearchRiseSet); %d missed at midnight; %d rows up or down\n",
                    place.name, sun.compared, sun.sum_minutes / sun.compared, sun.max_minutes,
                    moon.compared, moon.sum_minutes / moon.compared, moon.max_minutes,
                    moon_search.sum_minutes / moon_search.compared,
                    sun.missed_at_midnight + moon.missed_at_midnight, states);
    }
}

}  // namespace
