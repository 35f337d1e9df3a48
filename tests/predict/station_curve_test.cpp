// The tide database stations' highs and lows of 2026 against a prediction
// made here from the same constants (the station's amplitudes and phases, the
// year's node factors and V0+u of the harmonic constituent table): each term
// summed with its own cosine, the extremes found among 6-minute samples and
// closed in on by golden-section search to a second; an offset station's
// extremes are its reference's moved by the station's corrections as NOAA
// moves them. And the constants' conventions against older data: NOAA's
// current constants against Debian's 2019 harmonics file at the same gauges,
// TICON-4's and the Norwegian service's against NOAA's and TICON-4's.
#include <gtest/gtest.h>
#include <tcd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "places/stations.h"
#include "predict/harmonic_constituents.h"
#include "predict/station_curve.h"

namespace {

constexpr int kYear = 2026;
constexpr double kPi = 3.14159265358979323846;
constexpr double kHoursInYear = 365 * 24.0;

struct Extreme {
    double hour;
    double height_m;
    bool high;
};

// A harmonic sum: mean level and each term's amplitude (node factor
// applied), speed and phase at hour 0, radians.
struct Sum {
    double mean_m = 0;
    std::vector<double> amplitude_m, speed, phase;
};

Sum sum_of(const StationHarmonics& h, int year) {
    const ConstituentFactors* f = harmonic_constituent_factors(year);
    Sum s;
    s.mean_m = h.mean_level_m;
    for (int i = 0; i < h.count; ++i) {
        const StationConstituent& c = h.terms[i];
        s.amplitude_m.push_back(c.amplitude_m * f[c.constituent].node_factor);
        s.speed.push_back(harmonic_constituents[c.constituent].speed_deg_per_hour * kPi / 180);
        s.phase.push_back((f[c.constituent].v0_u_deg - c.phase_deg) * kPi / 180);
    }
    return s;
}

double level(const Sum& s, double hour) {
    double h = s.mean_m;
    for (size_t i = 0; i < s.amplitude_m.size(); ++i) h += s.amplitude_m[i] * std::cos(s.speed[i] * hour + s.phase[i]);
    return h;
}

// The extreme within [a, b] by golden-section search, to a second.
Extreme golden(const Sum& s, double a, double b, bool high) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    const double sign = high ? 1 : -1;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = sign * level(s, c), fd = sign * level(s, d);
    while (b - a > 1 / 3600.0) {
        if (fc > fd) {
            b = d, d = c, fd = fc, c = b - g * (b - a), fc = sign * level(s, c);
        } else {
            a = c, c = d, fc = fd, d = a + g * (b - a), fd = sign * level(s, d);
        }
    }
    const double t = (a + b) / 2;
    return {t, level(s, t), high};
}

// Extremes appended to `out` one by one, unless one and the last of `out`
// make a pair that `drops`: then both go, and the higher (lower) of that last
// and the next one of its kind stays.
struct Dropping {
    std::vector<Extreme>& out;
    std::function<bool(const Extreme&, const Extreme&)> drops;
    std::vector<Extreme> dropped{};

    void add(const Extreme& e) {
        if (!out.empty() && out.back().high != e.high && drops(out.back(), e)) {
            dropped.assign(1, out.back());
            out.pop_back();
            return;
        }
        const bool earlier_wins = !dropped.empty() && dropped[0].high == e.high && (dropped[0].height_m > e.height_m) == e.high;
        out.push_back(earlier_wins ? dropped[0] : e);
        dropped.clear();
    }
};

// Highs and lows in [from, to]: the 2-minute samples higher (lower) than
// both neighbours, each closed in on between them. A high and a low within a
// millimetre of each other, one after the other, are a stand, not a tide: both
// go, and the higher (lower) of the stand's first and the next of its kind stays.
std::vector<Extreme> sum_extremes(const Sum& s, double from, double to) {
    const double step = 2 / 60.0;
    std::vector<double> h;
    for (double t = from; t <= to + 1e-9; t += step) h.push_back(level(s, t));
    std::vector<Extreme> found, out;
    for (size_t k = 1; k + 1 < h.size(); ++k) {
        const bool high = h[k] > h[k - 1] && h[k] >= h[k + 1], low = h[k] < h[k - 1] && h[k] <= h[k + 1];
        if (high || low) found.push_back(golden(s, from + (k - 1) * step, from + (k + 1) * step, high));
    }
    Dropping stands(out, [](const Extreme& x, const Extreme& y) { return std::fabs(x.height_m - y.height_m) < 0.001; });
    for (const Extreme& e : found) stands.add(e);
    return out;
}

// The station's highs and lows of [from, to]: an offset station's are the
// reference's with the time offset of high or low water added and the height
// multiplied by its ratio and its addition added; a pair that the time offsets
// turn round (a stand shorter than their difference) goes, as a stand does.
// The reference's extremes of [from, to], found once for all its offset stations.
const std::vector<Extreme>& reference_extremes_of(const StationHarmonics* h, double from, double to) {
    static std::map<std::tuple<const StationHarmonics*, double, double>, std::vector<Extreme>> found;
    const auto key = std::make_tuple(h, from, to);
    auto at = found.find(key);
    if (at == found.end()) at = found.emplace(key, sum_extremes(sum_of(*h, kYear), from, to)).first;
    return at->second;
}

std::vector<Extreme> independent_extremes(const TideStationEntry& s, double from, double to) {
    if (!s.tide.offsets) return sum_extremes(sum_of(*s.tide.harmonics, kYear), from, to);
    const TideOffsets& o = *s.tide.offsets;
    std::vector<Extreme> moved;
    Dropping turned_round(moved, [](const Extreme& a, const Extreme& b) { return b.hour <= a.hour; });
    for (const Extreme& e : reference_extremes_of(s.tide.harmonics, from - 26, to + 26)) {
        const Extreme x = e.high ? Extreme{e.hour + o.high_time_min / 60.0, e.height_m * o.high_height_ratio + o.high_height_add_m, true}
                                 : Extreme{e.hour + o.low_time_min / 60.0, e.height_m * o.low_height_ratio + o.low_height_add_m, false};
        turned_round.add(x);
    }
    std::vector<Extreme> out;
    for (const Extreme& x : moved)
        if (x.hour >= from && x.hour <= to) out.push_back(x);
    return out;
}

std::vector<Extreme> model_extremes(const TideStationEntry& s, double from, double to) {
    std::vector<Extreme> out;
    for (const TideExtreme& e : station_extremes(s.tide, kYear, from, to)) out.push_back({e.hour, e.height_m, e.high});
    return out;
}

const TideStationEntry& station(const char* id) {
    const int i = station_by_id(id);
    if (i < 0) {
        ADD_FAILURE() << "no station " << id;
        return tide_stations[0];
    }
    return tide_stations[i];
}

struct Agreement {
    int matched = 0, unmatched = 0;
    double mean_minutes = 0, worst_minutes = 0, worst_m = 0;
};

// Each of `theirs` at least a day inside [from, to] matched with the extreme
// of the same kind of `ours` nearest in time (within two hours).
Agreement compare(const std::vector<Extreme>& ours, const std::vector<Extreme>& theirs, double from, double to) {
    Agreement a;
    for (const Extreme& e : theirs) {
        if (e.hour < from + 24 || e.hour > to - 24) continue;
        const auto at = std::lower_bound(ours.begin(), ours.end(), e.hour,
                                         [](const Extreme& x, double h) { return x.hour < h; });
        const Extreme* best = nullptr;
        for (auto k = at - std::min<ptrdiff_t>(at - ours.begin(), 3); k != ours.end() && k < at + 3; ++k)
            if (k->high == e.high && (!best || std::fabs(k->hour - e.hour) < std::fabs(best->hour - e.hour))) best = &*k;
        if (!best || std::fabs(best->hour - e.hour) > 2.0) {
            ++a.unmatched;
            continue;
        }
        const double minutes = std::fabs(best->hour - e.hour) * 60;
        a.mean_minutes += minutes;
        a.worst_minutes = std::max(a.worst_minutes, minutes);
        a.worst_m = std::max(a.worst_m, std::fabs(best->height_m - e.height_m));
        ++a.matched;
    }
    if (a.matched > 0) a.mean_minutes /= a.matched;
    return a;
}

void print_agreement(const char* what, const std::string& id, const Agreement& a) {
    std::printf("  %-12s %-46s %5d extremes, %d unmatched, mean %.3f min (worst %.2f), heights within %.5f m\n", what,
                id.c_str(), a.matched, a.unmatched, a.mean_minutes, a.worst_minutes, a.worst_m);
}

struct StationCase {
    const char* id;
    const char* coast;
};

const StationCase kYearStations[] = {
    {"noaa/8443970", "Atlantic"},      // Boston
    {"noaa/8531680", "Atlantic"},      // Sandy Hook
    {"noaa/8630055", "Atlantic"},      // Franklin City, VA (offset, ratios 0.22 and 0.63)
    {"noaa/8771450", "Gulf"},          // Galveston
    {"noaa/8729840", "Gulf"},          // Pensacola
    {"noaa/9414290", "Pacific"},       // San Francisco
    {"noaa/9447130", "Pacific"},       // Seattle
    {"noaa/9452210", "Alaska"},        // Juneau
    {"noaa/9455920", "Alaska"},        // Anchorage
    {"noaa/1612340", "Hawaii"},        // Honolulu
    {"noaa/1613077", "Hawaii"},        // Kamalo Harbor (offset, heights added)
    {"noaa/9755371", "Caribbean"},     // San Juan
    {"ticon/bridgetown-249d-brb-uhslc_rq", "Caribbean"},
    {"ticon/newlyn-new-gbr-bodc", "Europe"},
    {"ticon/cuxhaven-825-deu-uhslc_fd", "Europe"},
    {"kartverket/BGO", "Europe"},      // Bergen
    {"ticon/tokyo-ma15-jpn-jodc_jma", "Japan"},
    {"ticon/naha-355-jpn-uhslc_fd", "Japan"},
    {"ticon/fort_denison-333-aus-uhslc_fd", "Australia"},
    {"ticon/fremantle-175-aus-uhslc_fd", "Australia"},
};

}  // namespace

TEST(StationCurve, HighsAndLowsOfEveryCoastAgreeWithAnIndependentSumForAYear) {
    for (const StationCase& c : kYearStations) {
        const TideStationEntry& s = station(c.id);
        const Agreement a = compare(model_extremes(s, -24, kHoursInYear + 24),
                                    independent_extremes(s, -24, kHoursInYear + 24), 0, kHoursInYear);
        print_agreement(c.coast, c.id, a);
        EXPECT_GT(a.matched, 700) << c.id;   // about 1400 a year (semidiurnal), 700 diurnal
        EXPECT_EQ(a.unmatched, 0) << c.id;
        EXPECT_LE(a.mean_minutes, 1.0) << c.id;
        EXPECT_LE(a.worst_minutes, 5.0) << c.id;
        EXPECT_LE(a.worst_m, 0.003) << c.id;
    }
}

// The heights in feet at the extremes' instants, from the sampled curve, against the independent sum's.
TEST(StationCurve, HeightsInFeetAtTheExtremesAgreeWithin0_01Foot) {
    for (const StationCase& c : kYearStations) {
        const TideStationEntry& s = station(c.id);
        const std::vector<Extreme> theirs = independent_extremes(s, 24 * 150, 24 * 160);
        ASSERT_GT(theirs.size(), 10u) << c.id;
        for (const Extreme& e : theirs) {
            float feet = 0;
            station_heights(s.tide, kYear, e.hour, 1.0, 1, TideUnit::feet, &feet);
            EXPECT_NEAR(feet, e.height_m / 0.3048, 0.01) << c.id << " at hour " << e.hour;
        }
    }
}

namespace {

// The highs and lows a curve through `e` has: those higher (lower) than the
// extremes either side. One high and one low per tide, unless a station's
// corrections make a low higher than the high beside it (Beaverdam Creek
// Entrance, NJ: 0.07 of Sandy Hook's high, 0.37 of its low), where the curve
// runs through both.
// `flat` says of each whether it stands within a centimetre of an extreme
// beside it: there the curve is flat to a hair and the minute of its top is
// not defined by the heights (Lower Topsaw Landing, SC, has a low and a high
// 0.05 mm apart).
std::vector<Extreme> turning_points(const std::vector<Extreme>& e, std::vector<bool>& flat) {
    std::vector<Extreme> out;
    flat.clear();
    for (size_t k = 1; k + 1 < e.size(); ++k) {
        const double h = e[k].height_m, a = e[k - 1].height_m, b = e[k + 1].height_m;
        if ((h > a && h > b) || (h < a && h < b)) {
            out.push_back({e[k].hour, h, h > a});
            flat.push_back(std::fabs(h - a) < 0.01 || std::fabs(h - b) < 0.01);
        }
    }
    return out;
}

// The sampled curve's own highs and lows (a flat top counts once, at its middle).
std::vector<Extreme> sampled_extremes(const std::vector<float>& h, double from) {
    std::vector<Extreme> curve;
    const int n = static_cast<int>(h.size());
    for (int k = 1; k + 1 < n; ++k) {
        int m = k + 1;
        while (m + 1 < n && h[m] == h[k]) ++m;
        const bool high = h[k] > h[k - 1] && h[k] > h[m], low = h[k] < h[k - 1] && h[k] < h[m];
        if (high || low) curve.push_back({from + (k + m - 1) / 2.0 / 60, h[k], high});
    }
    return curve;
}

}  // namespace

// An offset station's curve, sampled each minute, has one high and one low
// per tide, each within 2 minutes of the reference's extreme moved by the
// corrections, at its height: every offset station for a week, and those
// whose low-water ratio is twice the high-water one or more (or the other way
// round: where heights carried as the reference's height times a ratio
// running from one to the other overshoot) for the whole year.
TEST(StationCurve, OffsetStationCurvesHaveOneHighAndOneLowPerTideAtTheCorrectedExtremes) {
    int stations = 0, year_long = 0, inverted = 0, flat_tops = 0;
    for (int i = 0; i < tide_station_count; ++i) {
        const TideStationEntry& s = tide_stations[i];
        if (!s.tide.offsets) continue;
        const TideOffsets& o = *s.tide.offsets;
        const bool skewed = o.low_height_ratio >= 2 * o.high_height_ratio || o.high_height_ratio >= 2 * o.low_height_ratio;
        const double from = skewed ? 0 : 24.0 * 100, hours = skewed ? kHoursInYear : 24.0 * 7;
        std::vector<float> h(static_cast<size_t>(hours * 60));
        station_heights(s.tide, kYear, from, 1 / 60.0, static_cast<int>(h.size()), TideUnit::metres, h.data());
        const std::vector<Extreme> corrected = independent_extremes(s, from - 30, from + hours + 30);
        std::vector<bool> flat;
        const std::vector<Extreme> want = turning_points(corrected, flat);
        inverted += want.size() + 2 < corrected.size();
        size_t j = 0;
        for (const Extreme& e : sampled_extremes(h, from)) {
            if (e.hour < from + 2 || e.hour > from + hours - 2) continue;
            while (j < want.size() && want[j].hour < e.hour - 0.5) ++j;
            ASSERT_LT(j, want.size()) << s.id << ": a " << (e.high ? "high" : "low") << " at hour " << e.hour;
            ASSERT_EQ(e.high, want[j].high) << s.id << ": a " << (e.high ? "high" : "low") << " at hour " << e.hour
                                            << " where the corrected extremes have none";
            if (flat[j]) ++flat_tops;
            else ASSERT_LE(std::fabs(e.hour - want[j].hour) * 60, 2.0) << s.id << " at hour " << e.hour;
            ASSERT_NEAR(e.height_m, want[j].height_m, 0.003) << s.id << " at hour " << e.hour;
            ++j;
        }
        ++stations;
        year_long += skewed;
    }
    std::printf("  %d offset stations, %d of them for the whole year; %d with a low above a high; %d flat tops\n",
                stations, year_long, inverted, flat_tops);
    EXPECT_GT(stations, 2000);
    EXPECT_GT(year_long, 60);
}

namespace {

// Debian's 2019 harmonics file, open once for the test program (libtcd holds one).
bool open_older_file() {
    static const bool open = [] {
        std::string path = QB_HARMONICS_TCD;
        return open_tide_db(path.data()) != 0;
    }();
    return open;
}

// The older file's prediction of a reference station, by its name there: all its constituents, in metres.
std::vector<Extreme> older_file_extremes(const char* name) {
    std::vector<char> n(name, name + std::strlen(name) + 1);
    const int number = find_station(n.data());
    EXPECT_GE(number, 0) << name;
    auto rec = std::make_unique<TIDE_RECORD>();
    read_tide_record(number, rec.get());
    const DB_HEADER_PUBLIC h = get_tide_db_header();
    const double metres = std::strcmp(get_level_units(rec->level_units), "feet") == 0 ? 0.3048 : 1.0;
    Sum s;
    s.mean_m = rec->datum_offset * metres;
    for (unsigned i = 0; i < h.constituents; ++i) {
        if (rec->amplitude[i] == 0.0f) continue;
        const int y = kYear - h.start_year;
        s.amplitude_m.push_back(rec->amplitude[i] * metres * get_node_factor(static_cast<int>(i), y));
        s.speed.push_back(get_speed(static_cast<int>(i)) * kPi / 180);
        s.phase.push_back((get_equilibrium(static_cast<int>(i), y) - rec->epoch[i]) * kPi / 180);
    }
    return sum_extremes(s, 0, kHoursInYear);
}

}  // namespace

// A phase of the other sign, a V0 of another epoch or a constituent derived
// the wrong way would move every high and low by much: the same gauges'
// constants of other analyses and years put them within minutes of ours (the
// mean of each pair under 8 minutes; TICON-4's US harbours come 2 to 6 minutes
// from NOAA's, whose constants are of 1983-2001).
TEST(StationCurve, ConstantsOfEachSourceAgreeWithOtherAnalysesOfTheSameGauges) {
    ASSERT_TRUE(open_older_file());
    const struct {
        const char* id;
        const char* other;   // a database id, or a station of the older file
    } pairs[] = {
        {"noaa/8443970", "Boston, Boston Harbor, Massachusetts"},
        {"noaa/9447130", "Seattle, Puget Sound, Washington"},
        {"noaa/9414290", "San Francisco, San Francisco Bay, California"},
        {"noaa/9452210", "Juneau, Gastineau Channel, Stephens Pass, Alaska"},
        {"ticon/charleston_sc-261-usa-uhslc_fd", "noaa/8665530"},
        {"ticon/new_london_ct-744a-usa-uhslc_rq", "noaa/8461490"},
        {"ticon/monterey_ca-555a-usa-uhslc_rq", "noaa/9413450"},
        {"ticon/andenes-800-nor-uhslc_fd", "kartverket/ANX"},
        {"ticon/rorvik-803-nor-uhslc_fd", "kartverket/RVK"},
        {"ticon/kushimoto-353-jpn-uhslc_fd", "ticon/kushimoto-ma26-jpn-jodc_jma"},
    };
    for (const auto& p : pairs) {
        const TideStationEntry& s = station(p.id);
        const bool in_database = station_by_id(p.other) >= 0;
        if (!in_database && std::strchr(p.other, '/')) {
            ADD_FAILURE() << "no station " << p.other;
            continue;
        }
        const std::vector<Extreme> other = in_database ? model_extremes(station(p.other), 0, kHoursInYear)
                                                       : older_file_extremes(p.other);
        const Agreement a = compare(model_extremes(s, 0, kHoursInYear), other, 0, kHoursInYear);
        print_agreement("", std::string(p.id) + " ~ " + p.other, a);
        EXPECT_GT(a.matched, 600) << p.id;
        EXPECT_LE(a.unmatched, a.matched / 50) << p.id;
        EXPECT_LE(a.mean_minutes, 8.0) << p.id << " against " << p.other;
    }
}
