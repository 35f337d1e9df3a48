// The harmonic tide: cosine table, phase rules, start hour, heights against a
// direct harmonic sum, and the coastal stations' extremes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "places/tables.h"
#include "predict/constituents.h"
#include "predict/tide.h"
#include "predict_fixtures.h"

namespace {

CivilDate date_of(int month, int day) {
    return {1994, static_cast<int16_t>(month), static_cast<int16_t>(day)};
}

TEST(QuarterWave, TableEntries) {
    struct Case { int k; float value; };
    const Case cases[] = {
        {0, 1.0f}, {1, 1.0f},            // cos(0.044 deg) rounds to 1.000000
        {1024, 0.707107f},
        {2047, 0.000767f},
        {2048, 0.000069f}, {2049, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(quarter_wave_cosine(c.k), c.value) << "k=" << c.k;
}

TEST(QuarterWave, PhaseIndexRulesAtQuadrantEdges) {
    const float above_2048 = std::nextafter(2048.0f, 9000.0f);
    const float above_4096 = std::nextafter(4096.0f, 9000.0f);
    const float above_6144 = std::nextafter(6144.0f, 9000.0f);
    struct Case { float phase; float cosine; };
    const Case cases[] = {
        {0.0f, quarter_wave_cosine(1)},          // trunc(0 + 1.5)
        {2048.0f, 0.0f},                         // index 2049, not 2048's 0.000069
        {above_2048, -quarter_wave_cosine(2047)},  // no 1.5 in the second quadrant
        {4096.0f, -1.0f},                        // index 0
        {above_4096, -quarter_wave_cosine(1)},
        {6144.0f, -0.0f},                        // index 2049
        {above_6144, quarter_wave_cosine(2049)},
        {8191.5f, quarter_wave_cosine(2)},       // trunc(0.5 + 1.5)
        {1000.7f, quarter_wave_cosine(1002)},    // trunc toward zero
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(phase_cosine(c.phase), c.cosine) << "phase=" << c.phase;
    }
    EXPECT_GT(quarter_wave_cosine(2047), 0.0f);   // so the sign checks above mean something
}

TEST(TideStart, StartHourRules) {
    struct Case { int offset; int month; int day; double hours; };
    const double h134 = 1.0 + 34.0 / 60.0;
    const Case cases[] = {
        {0, 0, 1, 16.0},                     // -8 moves a day later
        {-134, 0, 1, -8.0 + h134 + 24.0},
        {343, 0, 1, -8.0 - (3.0 + 43.0 / 60.0) + 24.0},
        {0, 0, 2, 16.0},
        {0, 5, 21, 171 * 24.0 - 8.0},
        {-134, 5, 21, 171 * 24.0 - 8.0 + h134},   // the station's tide 1h34m later
        {12, 5, 21, 171 * 24.0 - 8.0 - 0.2},
        {0, 11, 31, 364 * 24.0 - 8.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(tide_start_hour(c.offset, date_of(c.month, c.day)), c.hours, 1e-9)
            << "offset " << c.offset << " on " << c.month + 1 << "-" << c.day;
    }
}

TEST(TideScale, MeanLevelAndAxisTop) {
    TideScale s = tide_scale(harmonic_table_b, 100);
    EXPECT_FLOAT_EQ(s.mean_level_ft, 3.3f);
    EXPECT_FLOAT_EQ(s.scale_top_ft, 9.5f);
    s = tide_scale(harmonic_table_a, 54);
    EXPECT_FLOAT_EQ(s.mean_level_ft, 3.0f);
    EXPECT_FLOAT_EQ(s.scale_top_ft, 8.4f * 0.54f);
}

TEST(TideCurve, AllZeroStationGivesMeanLevel) {
    HarmonicTable flat = {};
    flat.scale_height = 40;
    flat.mean_level = 17;
    for (int j = 0; j < kConstituentCount; ++j) flat.epoch[j] = static_cast<int16_t>(100 * j);
    PreparedTide tide = prepare_tide(flat, 0, date_of(5, 21));
    EXPECT_EQ(tide.count, 0);
    for (int i = 1; i <= 638; ++i) ASSERT_EQ(tide_height_step(tide), 1.7f) << "column " << i;
}

TEST(TideCurve, KeepsOnlyConstituentsInUse) {
    const PreparedTide tide = prepare_tide(harmonic_table_a, 0, date_of(0, 10));
    int used = 0;
    for (int j = 0; j < kConstituentCount; ++j) used += harmonic_table_a.amplitude[j] != 0;
    EXPECT_EQ(tide.count, used);
    EXPECT_LT(used, kConstituentCount);
}

// The tables' harmonic sum in double precision with true cosines.
double reference_height(const HarmonicTable& t, double hours) {
    double sum = t.mean_level / 10.0;
    for (int j = 0; j < kConstituentCount; ++j) {
        const Constituent& c = constituents[j];
        const double amp = t.amplitude[j] / 1000.0 * c.node_factor_x1000 / 1000.0;
        const double deg = c.speed_deg_per_hour * hours + (c.v0_u_tenth_deg - t.epoch[j]) / 10.0;
        sum += amp * std::cos(deg * M_PI / 180.0);
    }
    return sum;
}

TEST(TideCurve, FollowsTheHarmonicSum) {
    struct Case { const HarmonicTable* table; int offset; int month; int day; };
    const Case cases[] = {
        {&harmonic_table_a, 0, 0, 1},
        {&harmonic_table_b, -134, 5, 21},
        {&harmonic_table_c, 343, 11, 31},    // runs into the next January
    };
    for (const Case& c : cases) {
        PreparedTide tide = prepare_tide(*c.table, c.offset, date_of(c.month, c.day));
        const double h0 = tide_start_hour(c.offset, date_of(c.month, c.day));
        double worst = 0.0;
        for (int n = 0; n < 638; ++n) {
            worst = std::max(worst, std::fabs(tide_height_step(tide) - reference_height(*c.table, h0 + n * 0.1)));
        }
        // The table lookup rounds each phase by up to 1.5 of 8192 units.
        EXPECT_LT(worst, 0.02) << "offset " << c.offset << " on " << c.month + 1 << "-" << c.day;
    }
}

TEST(TideCurve, L2RunsAtItsHeldSpeed) {
    EXPECT_FLOAT_EQ(constituents[32].speed_circle_per_hour, 671.9371948f);
    // L2 alone: its phase advances by the held speed / 10 per column.
    HarmonicTable l2 = {};
    l2.amplitude[32] = 1000;
    l2.epoch[32] = 304;                  // phase 0 at the start of the year
    PreparedTide tide = prepare_tide(l2, 0, date_of(0, 1));   // H0 = 16 h
    const double start = std::fmod(671.9371948 * 16.0, 8192.0);
    EXPECT_NEAR(tide_height_step(tide), 1.079 * std::cos(start / 8192.0 * 2 * M_PI), 0.002);
}

struct Extreme {
    bool high;
    int minutes;   // local clock minutes after 00:00 of the chosen date
};

// High and low waters of `station` on the chosen date, from the 638-column curve.
std::vector<Extreme> extremes_on(const char* station, int month, int day) {
    const CoastalPlace cp = find_station(station);
    EXPECT_NE(cp.entry, nullptr) << station;
    if (!cp.entry) return {};
    PreparedTide tide = prepare_tide(*cp.area->table, cp.entry->tide_time_offset_hmm, date_of(month, day));
    std::vector<float> h(639);
    for (int i = 1; i <= 638; ++i) h[i] = tide_height_step(tide);
    // Column 1 is 16:00 of the day before in standard time; summer clocks read 17:00.
    const int first_minute = (is_summer(month, day) ? 17 : 16) * 60 - 24 * 60;
    std::vector<Extreme> out;
    for (int i = 2; i < 638; ++i) {
        const int minutes = first_minute + (i - 1) * 6;
        if (minutes < 0 || minutes >= 24 * 60) continue;
        if (h[i] > h[i - 1] && h[i] > h[i + 1]) out.push_back({true, minutes});
        if (h[i] < h[i - 1] && h[i] < h[i + 1]) out.push_back({false, minutes});
    }
    return out;
}

std::string describe(const std::vector<Extreme>& xs) {
    std::string s;
    for (const Extreme& x : xs) {
        s += (x.high ? " H " : " L ") + std::to_string(x.minutes / 60) + ":" + std::to_string(x.minutes % 60);
    }
    return s;
}

TEST(BayMouth, BreakwaterHarborMatchesPublishedTimes) {
    struct Case { int month; int day; std::vector<Extreme> published; };
    const Case cases[] = {
        {5, 21, {{false, 1 * 60 + 7}, {true, 7 * 60 + 12}, {false, 13 * 60 + 5}, {true, 19 * 60 + 45}}},   // EDT
        {11, 10, {{true, 2 * 60 + 25}, {false, 8 * 60 + 25}, {true, 14 * 60 + 41}, {false, 20 * 60 + 54}}},  // EST
    };
    for (const Case& c : cases) {
        const std::vector<Extreme> got = extremes_on("Breakwater Harbor", c.month, c.day);
        ASSERT_EQ(got.size(), c.published.size()) << describe(got);
        for (size_t n = 0; n < got.size(); ++n) {
            EXPECT_EQ(got[n].high, c.published[n].high) << describe(got);
            EXPECT_LE(std::abs(got[n].minutes - c.published[n].minutes), 10) << describe(got);
        }
    }
}

TEST(BayMouth, AreasKeepTheirTables) {
    ASSERT_EQ(coastal_area_count, 3);
    EXPECT_EQ(coastal_areas[0].table, &harmonic_table_c);
    EXPECT_EQ(coastal_areas[1].table, &harmonic_table_a);
    EXPECT_EQ(coastal_areas[2].table, &harmonic_table_b);
    // Each area's reference station (offset 0, ratio 100) is the one its table describes.
    struct Case { const char* station; int area; };
    const Case refs[] = {{"Breakwater Harbor", 0}, {"Reedy Point", 1}, {"Phil., Municipial Pier", 2}};
    for (const Case& r : refs) {
        const CoastalPlace cp = find_station(r.station);
        ASSERT_NE(cp.entry, nullptr) << r.station;
        EXPECT_EQ(cp.area, &coastal_areas[r.area]) << r.station;
        EXPECT_EQ(cp.entry->tide_time_offset_hmm, 0);
        EXPECT_EQ(cp.entry->tide_height_ratio_percent, 100);
    }
}

TEST(CoastalList, AreasAndStations) {
    struct Case { const char* name; int count; };
    const Case areas[] = {{"Coast & West Shore", 13}, {"Del., N.J., Penn.", 8}, {"Delaware River", 17}};
    int total = 0;
    for (int a = 0; a < coastal_area_count; ++a) {
        EXPECT_STREQ(coastal_areas[a].name, areas[a].name);
        EXPECT_EQ(coastal_areas[a].place_count, areas[a].count);
        EXPECT_EQ(coastal_areas[a].time_zone_hours, 5);
        total += coastal_areas[a].place_count;
    }
    EXPECT_EQ(total, 38);
    const CoastalPlace heading = find_station("#Schuylkill River ...");
    ASSERT_NE(heading.entry, nullptr);
    EXPECT_EQ(heading.entry->latitude_ddmm, 0);
    EXPECT_EQ(heading.entry->tide_height_ratio_percent, 0);
    EXPECT_EQ(find_station("Bristol").entry->tide_time_offset_hmm, 154);
    EXPECT_EQ(find_station("Ship John Shoal Light").entry->tide_time_offset_hmm, -134);
}

// Two highs and two lows a tidal day at the river stations, about 12 h 25 min apart.
TEST(RiverStations, SemidiurnalTides) {
    const char* stations[] = {"Reedy Point", "Ship John Shoal Light", "Marcus Hook", "Phil., Municipial Pier", "Bristol"};
    for (const char* s : stations) {
        const std::vector<Extreme> xs = extremes_on(s, 5, 21);
        ASSERT_GE(xs.size(), 3u) << s << describe(xs);
        int highs = 0;
        for (const Extreme& x : xs) highs += x.high;
        EXPECT_GE(highs, 1) << s;
        for (size_t n = 0; n + 2 < xs.size(); ++n) {
            EXPECT_NE(xs[n].high, xs[n + 1].high) << s << describe(xs);
            EXPECT_NEAR(xs[n + 2].minutes - xs[n].minutes, 12 * 60 + 25, 50) << s << describe(xs);
        }
    }
}

}  // namespace

namespace {

// One constituent of amplitude 1 at phase v, standing still: each height is
// the table's cosine for v.
PreparedTide single_phase(float v) {
    PreparedTide t = {};
    t.count = 1;
    t.entry[0] = {1.0f, v, 0.0f};
    return t;
}

// The fast heights take each cosine by half units of phase: at every half
// unit, just beside it on both sides and half way between, over the circle.
TEST(TideCurve, FastCosinesAtEveryHalfUnit) {
    for (int j = 0; j < 2 * 8192; ++j) {
        const float at = static_cast<float>(j) / 2.0f;
        const float phases[] = {at, std::nextafter(at, 0.0f), std::nextafter(at, 8192.0f), at + 0.25f,
                                std::nextafter(at + 0.5f, 0.0f)};
        for (float v : phases) {
            if (!(v >= 0.0f && v < 8192.0f)) continue;
            PreparedTide t = single_phase(v);
            float fast[2] = {};
            tide_heights_by(TideKernel::sse2, t, 1, &fast[0]);
            tide_heights_by(TideKernel::avx2, t, 1, &fast[1]);
            const float step = tide_height_step(t);
            ASSERT_EQ(std::memcmp(&fast[0], &step, sizeof step), 0) << "phase " << v << " SSE2";
            ASSERT_EQ(std::memcmp(&fast[1], &step, sizeof step), 0) << "phase " << v << " AVX2";
        }
    }
}

// The block sums give the stepwise sums bit for bit: every station, every
// date of 1994 and every tenth of a leap year far from it.
TEST(TideCurve, BlockSumsEqualTheStepwiseSums) {
    int charts = 0;
    for (int16_t year : {1994, 2024}) {
        for (int a = 0; a < coastal_area_count; ++a) {
            const CoastalAreaEntry& area = coastal_areas[a];
            for (int k = 0; k < area.place_count; ++k) {
                if (area.places[k].name[0] == '#') continue;
                for (int16_t m = 0; m < 12; ++m) {
                    for (int16_t d = 1; d <= month_length(year, m); ++d) {
                        if (year != 1994 && (m * 31 + d) % 10 != 0) continue;
                        PreparedTide tide = prepare_tide(*area.table, area.places[k].tide_time_offset_hmm, {year, m, d});
                        float fast[2][638];
                        tide_heights_by(TideKernel::sse2, tide, 638, fast[0]);
                        tide_heights_by(TideKernel::avx2, tide, 638, fast[1]);
                        for (int i = 0; i < 638; ++i) {
                            const float step = tide_height_step(tide);
                            for (int w = 0; w < 2; ++w)
                                ASSERT_EQ(std::memcmp(&fast[w][i], &step, sizeof step), 0)
                                    << area.places[k].name << " " << year << "-" << m + 1 << "-" << d << " column "
                                    << i + 1 << (w == 0 ? " SSE2" : " AVX2");
                        }
                        ++charts;
                    }
                }
            }
        }
    }
    EXPECT_GT(charts, 37 * 365);
}

}  // namespace
