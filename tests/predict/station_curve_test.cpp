// The database stations' highs and lows of 2026 against a prediction made
// here from the database itself through libtcd: every constituent the station
// has, the database's own node factors and equilibrium arguments of the year,
// extremes found on a 6-minute grid and fitted by a parabola through 1-minute
// samples; an offset station's are its reference station's with the record's
// corrections applied.
#include <gtest/gtest.h>
#include <tcd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pc/calendar.h"
#include "places/stations.h"
#include "predict/station_curve.h"

namespace {

constexpr int kYear = 2026;
constexpr double kPi = 3.14159265358979323846;
constexpr double kHoursInYear = 365 * 24.0;

struct Extreme {
    double hour;
    double height_ft;
    bool high;
};

// The database, open once for the whole test program (libtcd holds one).
bool open_database() {
    static const bool open = [] {
        std::string path = QB_HARMONICS_TCD;
        return open_tide_db(path.data()) != 0;
    }();
    return open;
}

struct Constants {
    double datum_ft;
    std::vector<double> amplitude_ft, phase_rad, speed_rad_per_hour;
};

// All constituents of a reference record, for kYear, in feet.
Constants record_constants(const TIDE_RECORD& r) {
    const DB_HEADER_PUBLIC h = get_tide_db_header();
    const double feet = std::strcmp(get_level_units(r.level_units), "meters") == 0 ? 1 / 0.3048 : 1.0;
    Constants c;
    c.datum_ft = r.datum_offset * feet;
    for (unsigned i = 0; i < h.constituents; ++i) {
        if (r.amplitude[i] == 0.0f) continue;
        const int y = kYear - h.start_year;
        c.amplitude_ft.push_back(r.amplitude[i] * feet * get_node_factor(static_cast<int>(i), y));
        c.phase_rad.push_back((get_equilibrium(static_cast<int>(i), y) - r.epoch[i]) * kPi / 180);
        c.speed_rad_per_hour.push_back(get_speed(static_cast<int>(i)) * kPi / 180);
    }
    return c;
}

double height(const Constants& c, double hour) {
    double sum = c.datum_ft;
    for (size_t i = 0; i < c.amplitude_ft.size(); ++i)
        sum += c.amplitude_ft[i] * std::cos(c.speed_rad_per_hour[i] * hour + c.phase_rad[i]);
    return sum;
}

// Highs and lows in [0, kHoursInYear).
std::vector<Extreme> reference_extremes(const Constants& c) {
    const double step = 0.1;
    const int n = static_cast<int>(kHoursInYear / step);
    std::vector<double> h(static_cast<size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) h[static_cast<size_t>(k)] = height(c, k * step);
    std::vector<Extreme> out;
    for (int k = 1; k < n; ++k) {
        const double a = h[k - 1], b = h[k], d = h[k + 1];
        const bool high = b > a && b >= d, low = b < a && b <= d;
        if (!high && !low) continue;
        // The best minute within the step each side, then a parabola through it and its neighbours.
        double best_t = k * step, best_h = b;
        for (int m = -6; m <= 6; ++m) {
            const double t = k * step + m / 60.0, v = height(c, t);
            if (high ? v > best_h : v < best_h) best_t = t, best_h = v;
        }
        const double y0 = height(c, best_t - 1 / 60.0), y2 = height(c, best_t + 1 / 60.0);
        const double denom = y0 - 2 * best_h + y2;
        const double shift = denom != 0 ? 0.5 * (y0 - y2) / denom / 60.0 : 0.0;
        out.push_back({best_t + shift, height(c, best_t + shift), high});
    }
    return out;
}

int minutes_of(int hhmm) {
    const int a = std::abs(hhmm);
    return (a / 100 * 60 + a % 100) * (hhmm < 0 ? -1 : 1);
}

// The independent highs and lows of the database record named `name`.
std::vector<Extreme> independent_extremes(const std::string& name) {
    std::vector<char> n(name.begin(), name.end());
    n.push_back('\0');
    const int number = find_station(n.data());
    EXPECT_GE(number, 0) << name;
    auto rec = std::make_unique<TIDE_RECORD>();
    read_tide_record(number, rec.get());
    if (rec->header.record_type == REFERENCE_STATION) return reference_extremes(record_constants(*rec));
    auto ref = std::make_unique<TIDE_RECORD>();
    read_tide_record(rec->header.reference_station, ref.get());
    const double feet = std::strcmp(get_level_units(rec->level_units), "meters") == 0 ? 1 / 0.3048 : 1.0;
    std::vector<Extreme> out;
    for (const Extreme& e : reference_extremes(record_constants(*ref))) {
        const int minutes = minutes_of(e.high ? rec->max_time_add : rec->min_time_add);
        const float ratio = e.high ? rec->max_level_multiply : rec->min_level_multiply;
        const float add = e.high ? rec->max_level_add : rec->min_level_add;
        out.push_back({e.hour + minutes / 60.0, e.height_ft * (ratio == 0.0f ? 1.0 : ratio) + add * feet, e.high});
    }
    return out;
}

int station_index(const std::string& latin1_name) {
    // Table names are UTF-8; the test's names are ASCII.
    for (int i = 0; i < tide_station_count; ++i)
        if (latin1_name == tide_stations[i].name) return i;
    ADD_FAILURE() << "no station " << latin1_name;
    return 0;
}

struct Agreement {
    int matched = 0, unmatched = 0;
    double mean_minutes = 0, mean_feet = 0, worst_minutes = 0;
};

// Each independent extreme of the year's inner days matched with the model's
// extreme of the same kind nearest in time (within two hours).
Agreement compare(const std::vector<Extreme>& ours, const std::vector<Extreme>& theirs) {
    Agreement a;
    size_t j = 0;
    for (const Extreme& e : theirs) {
        if (e.hour < 24 || e.hour > kHoursInYear - 24) continue;
        while (j + 1 < ours.size() && ours[j + 1].hour <= e.hour) ++j;
        const Extreme* best = nullptr;
        for (size_t k = j > 2 ? j - 2 : 0; k < ours.size() && k < j + 3; ++k)
            if (ours[k].high == e.high && (!best || std::fabs(ours[k].hour - e.hour) < std::fabs(best->hour - e.hour)))
                best = &ours[k];
        if (!best || std::fabs(best->hour - e.hour) > 2.0) {
            ++a.unmatched;
            continue;
        }
        const double minutes = std::fabs(best->hour - e.hour) * 60;
        a.mean_minutes += minutes;
        a.mean_feet += std::fabs(best->height_ft - e.height_ft);
        a.worst_minutes = std::max(a.worst_minutes, minutes);
        ++a.matched;
    }
    if (a.matched > 0) {
        a.mean_minutes /= a.matched;
        a.mean_feet /= a.matched;
    }
    return a;
}

struct StationCase {
    const char* name;
    const char* coast;
};

const StationCase kReferenceStations[] = {
    {"Portland, Casco Bay, Maine", "Atlantic"},
    {"Sandy Hook, New Jersey", "Atlantic"},
    {"Galveston Pier 21, Galveston Channel, Texas", "Gulf"},
    {"Pensacola, Florida", "Gulf"},
    {"San Francisco, San Francisco Bay, California", "Pacific"},
    {"Seattle, Puget Sound, Washington", "Pacific"},
    {"Juneau, Gastineau Channel, Stephens Pass, Alaska", "Alaska"},
    {"Honolulu, Honolulu Harbor, Oahu Island, Hawaii", "Hawaii"},
    {"San Juan, La Puntilla, San Juan Bay, Puerto Rico", "Puerto Rico"},
};

const StationCase kOffsetStations[] = {
    {"Long Island, Casco Bay, Maine", "Atlantic"},
    {"Point Barrow, Trinity Bay, Galveston Bay, Texas", "Gulf"},
    {"Bodega Harbor entrance, California", "Pacific"},
    {"Auke Bay, Alaska", "Alaska"},
    {"Waimea Bay, Kauai Island, Hawaii", "Hawaii"},
    {"Arroyo, Puerto Rico", "Puerto Rico"},
};

void print_agreement(const StationCase& c, const Agreement& a) {
    std::printf("  %-12s %-55s %5d extremes, %d unmatched, mean %.2f min (worst %.1f), %.3f ft\n", c.coast, c.name,
                a.matched, a.unmatched, a.mean_minutes, a.worst_minutes, a.mean_feet);
}

std::vector<Extreme> model_extremes(int index) {
    std::vector<Extreme> out;
    for (const TideExtreme& e : station_extremes(tide_stations[index].tide, kYear, 0, kHoursInYear))
        out.push_back({e.hour, e.height_ft, e.high});
    return out;
}

}  // namespace

TEST(StationCurve, ReferenceStationsAgreeWithTheDatabaseWithin3MinutesAndATenthOfAFoot) {
    ASSERT_TRUE(open_database());
    for (const StationCase& c : kReferenceStations) {
        const Agreement a = compare(model_extremes(station_index(c.name)), independent_extremes(c.name));
        print_agreement(c, a);
        EXPECT_GT(a.matched, 700) << c.name;                       // about 1400 a year (semidiurnal), 700 diurnal
        EXPECT_LE(a.unmatched, a.matched / 100) << c.name;
        EXPECT_LE(a.mean_minutes, 3.0) << c.coast << ": " << c.name;
        EXPECT_LE(a.mean_feet, 0.1) << c.coast << ": " << c.name;
    }
}

TEST(StationCurve, OffsetStationsAgreeWithTheirCorrectedReferenceWithin10Minutes) {
    ASSERT_TRUE(open_database());
    for (const StationCase& c : kOffsetStations) {
        const Agreement a = compare(model_extremes(station_index(c.name)), independent_extremes(c.name));
        print_agreement(c, a);
        EXPECT_GT(a.matched, 700) << c.name;
        EXPECT_LE(a.unmatched, a.matched / 100) << c.name;
        EXPECT_LE(a.mean_minutes, 10.0) << c.coast << ": " << c.name;
        EXPECT_LE(a.mean_feet, 0.1) << c.coast << ": " << c.name;
    }
}

// The curve of an offset station, sampled each minute, has its highs and lows
// where the corrected extremes are, and no step between them.
TEST(StationCurve, OffsetStationCurvesPassThroughTheirCorrectedExtremesSmoothly) {
    const double from = 24.0 * 100, hours = 24.0 * 7;   // a week from 11 April
    const int n = static_cast<int>(hours * 60);
    for (const StationCase& c : kOffsetStations) {
        const int index = station_index(c.name);
        std::vector<float> h(static_cast<size_t>(n));
        station_heights(tide_stations[index].tide, kYear, from, 1 / 60.0, n, h.data());
        const std::vector<Extreme> want = model_extremes(index);
        int checked = 0;
        for (const Extreme& e : want) {
            if (e.hour < from + 1 || e.hour > from + hours - 1) continue;
            const int k = static_cast<int>(std::lround((e.hour - from) * 60));
            // The sampled curve's own extreme near it.
            int best = k;
            for (int m = k - 3; m <= k + 3; ++m)
                if (e.high ? h[m] > h[best] : h[m] < h[best]) best = m;
            EXPECT_LE(std::abs(best - k), 2) << c.name << " at hour " << e.hour;
            EXPECT_NEAR(h[best], e.height_ft, 0.01) << c.name << " at hour " << e.hour;
            ++checked;
        }
        EXPECT_GT(checked, 12) << c.name;
        // No minute steeper than half as steep again as the reference's at the larger ratio.
        const TideStationEntry& s = tide_stations[index];
        std::vector<float> r(static_cast<size_t>(n));
        station_heights(tide_stations[s.reference].tide, kYear, from, 1 / 60.0, n, r.data());
        float steepest = 0, reference_steepest = 0;
        for (int k = 1; k < n; ++k) {
            steepest = std::max(steepest, std::fabs(h[k] - h[k - 1]));
            reference_steepest = std::max(reference_steepest, std::fabs(r[k] - r[k - 1]));
        }
        const float ratio = std::max(s.tide.offsets->high_height_ratio, s.tide.offsets->low_height_ratio);
        EXPECT_LT(steepest, 1.5f * ratio * reference_steepest) << c.name << ": a step in the curve";
    }
}
