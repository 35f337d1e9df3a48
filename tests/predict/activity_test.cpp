// The column pass: clock labels, day switching, every bonus window, the tide's
// flood, ebb and extremes, and the smoothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "astro/chart_clock.h"
#include "chart/layout.h"
#include "places/tables.h"
#include "predict/activity.h"
#include "predict/tide.h"
#include "predict_fixtures.h"

namespace {

// Every mark the pass asks for, in call order.
struct Recorder : ColumnMarks {
    std::vector<std::tuple<int, int, bool>> shades;   // column, pix, flood
    std::vector<int> extremes;
    std::vector<int> tide_pix = std::vector<int>(640, 0);
    std::vector<std::tuple<int, int, int>> hours;     // column, hour, day index
    std::vector<int> moon_up, sun_up;
    std::vector<std::tuple<int, int, int, int>> moon_spans;   // start, start day, column, day
    std::vector<std::tuple<int, int, int>> sun_spans;         // start, column, day
    int blinks = 0;
    int break_at = 0;                                  // the column asking for a break; 0 none
    int columns_seen = 0;

    void on_tide_shade(int i, int pix, bool flood) override { shades.emplace_back(i, pix, flood); }
    void on_extreme(int i) override { extremes.push_back(i); }
    void on_tide_point(int i, int pix) override { tide_pix[i] = pix; }
    void on_hour_mark(int i, int hour, int d) override { hours.emplace_back(i, hour, d); }
    void on_moon_up(int i) override { moon_up.push_back(i); }
    void on_moon_span_closed(int s, int sd, int i, int d) override { moon_spans.emplace_back(s, sd, i, d); }
    void on_sun_up(int i) override { sun_up.push_back(i); }
    void on_sun_span_closed(int s, int, int i, int d) override { sun_spans.emplace_back(s, i, d); }
    void blink() override { ++blinks; }
    bool break_requested() override { return ++columns_seen == break_at; }
};

// A chart of the 480-line screen without the tide for 10 January, and how to
// run its column pass on given rows.
struct PassSetup {
    CivilDate date = {1994, 0, 10};   // winter: column 1 reads 16:00
    ChartGeometry geometry = chart_geometry(639, 479, 0);
    Prediction p = {};

    bool pass(const DayEvents (&rows)[4], ColumnMarks* marks) {
        for (int i = 0; i < 4; ++i) p.events[i] = rows[i];
        p.start_time = chart_start_time(date, p.clock);
        p.column_count = geometry.max_x - 1;
        std::fill(std::begin(p.activity_raw), std::end(p.activity_raw), 0.0f);
        return run_column_pass(p, geometry, marks);
    }
};

class ColumnPass : public ::testing::Test, public PassSetup {
protected:
    void SetUp() override {
        for (DayEvents& r : rows) r = quiet_day(0.0f, 10.0);   // baseline 1.0
    }

    void run() { ASSERT_TRUE(pass(rows, &marks)); }

    DayEvents rows[4];
    Recorder marks;
    const float* activity = p.activity_raw;
};

TEST_F(ColumnPass, LabelsFollowTheLocalClock) {
    struct Case { int month, day, column; const char* label; };
    const Case cases[] = {
        {0, 10, 1, "16:00"}, {0, 10, 2, "16:06"}, {0, 10, 81, "0:00"}, {0, 10, 82, "0:06"},
        {0, 10, 638, "7:42"},
        {5, 21, 1, "17:00"}, {5, 21, 71, "0:00"},             // daylight time
        {3, 2, 340, "1:54"}, {3, 2, 341, "3:00"},               // clocks go forward on 3 April
        {0, 1, 1, "16:00"},                                     // the chart starts in 1993
    };
    for (const Case& c : cases) {
        date = {1994, static_cast<int16_t>(c.month), static_cast<int16_t>(c.day)};
        run();
        EXPECT_STREQ(p.labels[c.column - 1], c.label) << c.month + 1 << "-" << c.day << " column " << c.column;
    }
}

TEST_F(ColumnPass, MidnightsSwitchTheDay) {
    struct Case { int month, day; int midnight[3]; };
    const Case cases[] = {
        {0, 10, {81, 321, 561}},
        {5, 21, {71, 311, 551}},
        {3, 2, {81, 321, 551}},   // the 3 April night is an hour short
    };
    for (const Case& c : cases) {
        date = {1994, static_cast<int16_t>(c.month), static_cast<int16_t>(c.day)};
        marks = Recorder{};
        run();
        std::vector<std::tuple<int, int, int>> midnights;
        for (const auto& h : marks.hours)
            if (std::get<1>(h) == 0) midnights.push_back(h);
        ASSERT_EQ(midnights.size(), 3u);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(std::get<0>(midnights[n]), c.midnight[n]);
            EXPECT_EQ(std::get<2>(midnights[n]), n + 1);   // the mark sees the new day
        }
        // Hour marks every two hours, none in between.
        EXPECT_EQ(marks.hours.size(), 32u) << c.month + 1 << "-" << c.day;
    }
}

TEST(DayBaseline, PhaseAndSeason) {
    struct Case { float illumination; double sunrise, sunset; AllDay sun; float baseline; };
    const Case cases[] = {
        {0.0f, 6.0, 16.0, AllDay::crosses, 1.0f},     // new moon, 10 h of daylight
        {100.0f, 6.0, 16.0, AllDay::crosses, 1.0f},   // full moon
        {50.0f, 6.0, 16.0, AllDay::crosses, 0.0f},    // quarter
        {25.0f, 6.0, 16.0, AllDay::crosses, 0.5f},
        {75.0f, 5.0, 19.0, AllDay::crosses, 2.5f},    // 14 h of daylight add 2
        {50.0f, 7.5, 16.5, AllDay::crosses, 0.0f},    // under 10 h adds nothing
        {50.0f, 0.0, 24.0, AllDay::up, 7.0f},         // midnight sun: 24 h
        {50.0f, 0.0, 24.0, AllDay::down, 0.0f},       // polar night
        {50.0f, 2.0, 1.0, AllDay::crosses, 6.5f},      // sets at 1:00, rises again at 2:00: 23 h
    };
    for (const Case& c : cases) {
        DayEvents row{};
        row.illumination = c.illumination;
        row.sunrise = c.sunrise;
        row.sunset = c.sunset;
        row.sun_all_day = c.sun;
        EXPECT_FLOAT_EQ(day_baseline(row), c.baseline) << c.illumination << " " << c.sunrise << ".." << c.sunset;
    }
}

TEST_F(ColumnPass, BaselineOfEachDay) {
    rows[1] = quiet_day(100.0f, 14.0);   // 3.0
    rows[2] = quiet_day(50.0f, 12.0);    // 1.0 from the season alone
    rows[3] = quiet_day(25.0f, 10.0);    // 0.5
    run();
    struct Case { int column; float value; };
    const Case cases[] = {
        {0, 0.0f}, {1, 1.0f}, {80, 1.0f},
        {81, 1.0f},   // the midnight column still has the day before's level
        {82, 3.0f}, {321, 3.0f}, {322, 1.0f}, {561, 1.0f}, {562, 0.5f}, {638, 0.5f},
        {639, 0.0f},  // never visited
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(activity[c.column], c.value) << "column " << c.column;
}

TEST_F(ColumnPass, MidnightColumnTestsTheNewDay) {
    rows[1].moonrise = 0.0;   // no rise: up from midnight
    rows[1].moonset = 1.0;
    rows[1].sunrise = 0.0;
    rows[1].sunset = 0.5;
    run();
    ASSERT_FALSE(marks.moon_up.empty());
    EXPECT_EQ(marks.moon_up.front(), 81);
    EXPECT_EQ(marks.moon_up.back(), 91);   // 1:00 itself still counts
    ASSERT_EQ(marks.moon_spans.size(), 1u);
    EXPECT_EQ(marks.moon_spans[0], std::make_tuple(81, 1, 92, 1));
    ASSERT_EQ(marks.sun_spans.size(), 1u);
    EXPECT_EQ(marks.sun_spans[0], std::make_tuple(81, 87, 1));
}

TEST_F(ColumnPass, MoonUpAtTheStartKeepsItsRiseBonusOffColumnZero) {
    // Up from column 1 (16:00) to 17:00 (column 11), closed at column 12; c = 0.5:
    // rise 3.0 on 1..8, set 3.75 on 4..19, overhead 4.5 on 1..13 around column 6.
    rows[0].moonrise = 0.0;
    rows[0].moonset = 17.0;
    run();
    ASSERT_EQ(marks.moon_spans.size(), 1u);
    EXPECT_EQ(marks.moon_spans[0], std::make_tuple(1, 0, 12, 0));
    struct Case { int column; float value; };
    const Case cases[] = {
        {0, 0.0f}, {1, 1.0f + 3.0f + 4.5f}, {3, 8.5f}, {4, 1.0f + 3.0f + 3.75f + 4.5f},
        {8, 12.25f}, {9, 1.0f + 3.75f + 4.5f}, {13, 9.25f}, {14, 1.0f + 3.75f}, {19, 4.75f}, {20, 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(activity[c.column], c.value) << "column " << c.column;
}

TEST_F(ColumnPass, UnderfootBetweenLastSetAndNextRise) {
    rows[0].moonrise = 0.0;
    rows[0].moonset = 17.0;                 // set at column 12
    rows[1].moonrise = 6.0;                 // 6:00 = column 141
    rows[1].moonset = 8.0;                  // closed at column 162
    rows[1].closeness = 0.9f;
    run();
    ASSERT_EQ(marks.moon_spans.size(), 2u);
    EXPECT_EQ(marks.moon_spans[1], std::make_tuple(141, 1, 162, 1));
    // Underfoot around (141 + 12) / 2 = 76: (1 - 0.45) * 5 on 68..83.
    const float underfoot = static_cast<float>((1 - 0.9f / 2.0) * 5);
    EXPECT_FLOAT_EQ(activity[67], 1.0f);
    EXPECT_FLOAT_EQ(activity[68], 1.0f + underfoot);
    EXPECT_FLOAT_EQ(activity[83], 1.0f + underfoot);
    EXPECT_FLOAT_EQ(activity[84], 1.0f);
    // Overhead around (141 + 162) / 2 = 151 overlaps the set window of 154..169.
    const float overhead = static_cast<float>((1 - 0.9f / 2.0) * 6);
    const float set = static_cast<float>((0.9f / 2.0 + 0.5) * 5);
    const float rise = static_cast<float>((0.9f / 2.0 + 0.25) * 6);
    EXPECT_FLOAT_EQ(activity[143], 1.0f + overhead + rise);
    EXPECT_FLOAT_EQ(activity[158], 1.0f + overhead + set);
    EXPECT_FLOAT_EQ(activity[159], 1.0f + set);
}

TEST_F(ColumnPass, MoonStillUpAtTheEndClosesAtColumn638) {
    rows[3].moonrise = 7.0;    // column 631
    rows[3].moonset = 24.0;    // no set
    run();
    ASSERT_EQ(marks.moon_spans.size(), 1u);
    EXPECT_EQ(marks.moon_spans[0], std::make_tuple(631, 3, 638, 3));
    EXPECT_EQ(marks.moon_up.back(), 637);
    // Column 639 is never visited but takes the set (3.75) and overhead (4.5) windows.
    EXPECT_FLOAT_EQ(activity[639], 3.75f + 4.5f);
    EXPECT_FLOAT_EQ(activity[622], 1.0f);
    EXPECT_FLOAT_EQ(activity[623], 1.0f + 3.0f);           // rise window starts at 631 - 8
}

TEST_F(ColumnPass, MoonRiseEqualToSetIsUpAllDayButThatInstant) {
    rows[1].moonrise = 6.0;
    rows[1].moonset = 6.0;
    rows[2].closeness = 0.0f;
    run();
    ASSERT_EQ(marks.moon_spans.size(), 2u);
    EXPECT_EQ(marks.moon_spans[0], std::make_tuple(81, 1, 141, 1));
    EXPECT_EQ(marks.moon_spans[1], std::make_tuple(142, 1, 321, 2));
    // The second set is weighted by the closeness of the day it falls on (0.0): 2.5.
    EXPECT_FLOAT_EQ(activity[328], 1.0f + 2.5f);
}

// Rows of a body that stays up or down all day carry hours 0 and 24: the Moon
// counts as up all day or not at all by the state, not by those hours, and a
// span runs across such a day as one.
TEST_F(ColumnPass, MoonUpOrDownAllDay) {
    rows[0].moonrise = 20.0;                 // up from column 42
    rows[0].moonset = 10.0;
    rows[1].moonrise = 0.0;
    rows[1].moonset = 24.0;
    rows[1].moon_all_day = AllDay::up;
    rows[2].moonrise = 0.0;                  // no rise; sets at 6:00 = column 381
    rows[2].moonset = 6.0;
    rows[3].moonrise = 0.0;
    rows[3].moonset = 24.0;
    rows[3].moon_all_day = AllDay::down;
    run();
    ASSERT_EQ(marks.moon_spans.size(), 1u);
    EXPECT_EQ(marks.moon_spans[0], std::make_tuple(42, 0, 382, 2));
    EXPECT_EQ(marks.moon_up.front(), 42);
    EXPECT_EQ(marks.moon_up.back(), 381);
    EXPECT_EQ(marks.moon_up.size(), 381u - 42u + 1u);
    // Nothing of the Moon on the day it stays down: the baseline alone.
    for (int i = 562; i <= 638; ++i) ASSERT_FLOAT_EQ(activity[i], 1.0f) << "column " << i;
}

// The Sun far north: up all day, or setting after midnight and rising again
// before the next one.
TEST_F(ColumnPass, SunUpAllDayAndSetAfterMidnight) {
    rows[0] = quiet_day(0.0f, 10.0);
    rows[1].sunrise = 0.0;
    rows[1].sunset = 24.0;
    rows[1].sun_all_day = AllDay::up;
    rows[2].sunrise = 2.0;                   // up again from column 341
    rows[2].sunset = 1.0;                    // column 331
    run();
    // Up from the midnight of day 1 to 1:00 of day 2, again from 2:00 to the
    // end of day 2.
    ASSERT_EQ(marks.sun_spans.size(), 2u);
    EXPECT_EQ(marks.sun_spans[0], std::make_tuple(81, 332, 2));
    EXPECT_EQ(marks.sun_spans[1], std::make_tuple(341, 561, 3));
    EXPECT_EQ(marks.sun_up.front(), 81);
    EXPECT_EQ(marks.sun_up.back(), 560);
}

TEST_F(ColumnPass, SunWindowsReachColumnZero) {
    rows[0].sunrise = 16.15;   // up at columns 3..5, closed at 6
    rows[0].sunset = 16.45;
    run();
    ASSERT_EQ(marks.sun_spans.size(), 1u);
    EXPECT_EQ(marks.sun_spans[0], std::make_tuple(3, 6, 0));
    EXPECT_FLOAT_EQ(activity[0], 5.0f);   // rise window -2..8, clipped at 0
    EXPECT_FLOAT_EQ(activity[1], 1.0f + 5.0f + 2.0f);
    EXPECT_FLOAT_EQ(activity[8], 8.0f);
    EXPECT_FLOAT_EQ(activity[9], 3.0f);
    EXPECT_FLOAT_EQ(activity[11], 3.0f);
    EXPECT_FLOAT_EQ(activity[12], 1.0f);
}

TEST_F(ColumnPass, SunUpAtColumnOneGetsNoRiseBonus) {
    rows[0].sunrise = 10.0;    // up at columns 1..5
    rows[0].sunset = 16.45;
    run();
    ASSERT_EQ(marks.sun_spans.size(), 1u);
    EXPECT_EQ(marks.sun_spans[0], std::make_tuple(1, 6, 0));
    EXPECT_FLOAT_EQ(activity[0], 0.0f);
    EXPECT_FLOAT_EQ(activity[1], 3.0f);    // the set window 1..11 only
    EXPECT_FLOAT_EQ(activity[11], 3.0f);
    EXPECT_FLOAT_EQ(activity[12], 1.0f);
}

TEST_F(ColumnPass, SunStillUpAtTheEndGetsOnlyItsRiseBonus) {
    rows[3].sunrise = 7.0;     // column 631
    rows[3].sunset = 24.0;
    run();
    EXPECT_TRUE(marks.sun_spans.empty());
    EXPECT_EQ(marks.sun_up.front(), 631);
    EXPECT_EQ(marks.sun_up.back(), 638);
    const float b3 = 1.0f + 3.5f;           // 17 h of daylight on that day
    EXPECT_FLOAT_EQ(activity[625], b3);
    EXPECT_FLOAT_EQ(activity[626], b3 + 5.0f);
    EXPECT_FLOAT_EQ(activity[636], b3 + 5.0f);
    EXPECT_FLOAT_EQ(activity[637], b3);     // no set window anywhere
    EXPECT_FLOAT_EQ(activity[639], 0.0f);
}

TEST_F(ColumnPass, BreakStopsThePass) {
    marks.break_at = 1;
    EXPECT_FALSE(pass(rows, &marks));
    EXPECT_TRUE(marks.hours.empty());
    for (int j = 0; j < kActivityColumns; ++j) ASSERT_EQ(activity[j], 0.0f) << j;

    marks = Recorder{};
    marks.break_at = 100;   // asked before column 100: columns 1..99 are done
    EXPECT_FALSE(pass(rows, &marks));
    EXPECT_EQ(marks.columns_seen, 100);
    EXPECT_FLOAT_EQ(activity[99], 1.0f);
    EXPECT_EQ(activity[100], 0.0f);
}

// A fast, high tide: the eighth-diurnal M8 alone, 30 ft on a 30 ft axis.
HarmonicTable fast_tide() {
    HarmonicTable t = {};
    t.scale_height = 300;
    t.amplitude[35] = 30000;
    t.epoch[35] = 1000;
    return t;
}

class TidePass : public ColumnPass {
protected:
    void SetUp() override {
        ColumnPass::SetUp();
        table = fast_tide();
        geometry.tide_mode = 3;
        const TideScale scale = tide_scale(table, 100);
        p.pixels_per_foot = tide_pixels_per_foot(geometry, scale.scale_top_ft, 100);
        const std::vector<float> h = heights();
        std::copy(h.begin(), h.end(), p.tide_ft);
    }

    // The station's heights, column by column from 1.
    std::vector<float> heights() {
        PreparedTide tide = prepare_tide(table, 0, date);
        std::vector<float> h(639);
        for (int i = 1; i <= 638; ++i) h[i] = tide_height_step(tide);
        return h;
    }

    HarmonicTable table;
};

TEST_F(TidePass, FloodEbbAndExtremesOnlyAfterColumn20) {
    run();
    ASSERT_FALSE(marks.shades.empty());
    ASSERT_FALSE(marks.extremes.empty());
    const std::vector<float> h = heights();
    // The curve does turn within the first 20 columns, yet nothing is marked there.
    bool early_turn = false;
    for (int i = 2; i < 20; ++i) early_turn |= (h[i] > h[i - 1]) != (h[i + 1] > h[i]);
    EXPECT_TRUE(early_turn);

    std::vector<int> want_extremes;
    for (int i = 21; i <= 638; ++i) {
        const float p = h[i - 1], pp = i > 2 ? h[i - 2] : 0.0f;
        if ((p > h[i] && p > pp) || (p < h[i] && p < pp)) want_extremes.push_back(i - 1);
    }
    EXPECT_EQ(marks.extremes, want_extremes);

    size_t next_shade = 0;
    for (int i = 1; i <= 638; ++i) {
        const int rise = marks.tide_pix[i - 1] - marks.tide_pix[i];   // pixels upward
        const bool flood = i > 20 && rise >= 2, ebb = i > 20 && rise <= -2;
        EXPECT_FLOAT_EQ(activity[i], 1.0f + (flood ? 5.0f : 0.0f) + (ebb ? 3.0f : 0.0f)) << "column " << i;
        if (flood || ebb) {
            ASSERT_LT(next_shade, marks.shades.size());
            EXPECT_EQ(marks.shades[next_shade], std::make_tuple(i, marks.tide_pix[i], flood));
            ++next_shade;
        }
    }
    EXPECT_EQ(next_shade, marks.shades.size());
}

TEST_F(TidePass, PixelsOfA480LineScreenOnEveryKind) {
    // k = tide_span * 10 * 480 / (H * (scale_height + mean_level)) whatever the ratio.
    struct Case { int16_t max_y; int16_t ratio; };
    const Case cases[] = {{199, 100}, {349, 54}, {479, 133}, {479, 100}};
    for (const Case& c : cases) {
        const ChartGeometry g = chart_geometry(639, c.max_y, 3);
        const TideScale scale = tide_scale(harmonic_table_b, c.ratio);
        const double want = g.tide_span_px * 10.0 * 480 / (c.max_y * (62 + 33));
        EXPECT_NEAR(tide_pixels_per_foot(g, scale.scale_top_ft, c.ratio), want, 1e-5 * std::fabs(want))
            << c.max_y << " " << c.ratio;
    }
}

TEST_F(TidePass, TideOffUsesNoHeights) {
    geometry.tide_mode = 2;
    run();
    EXPECT_TRUE(marks.shades.empty());
    EXPECT_TRUE(marks.extremes.empty());
    for (int i = 1; i <= 638; ++i) ASSERT_FLOAT_EQ(activity[i], 1.0f) << i;
}

TEST(EvaluationDay, FromTheLastColumn) {
    struct Case { int month, day, m; };
    const Case cases[] = {
        {5, 21, 171 + 4},
        {0, 1, 0 + 4},
        {11, 29, 362 + 4},
        {11, 30, 2},   // the chart ends on 1 January
        {11, 31, 3},
    };
    DayEvents rows[4];
    for (DayEvents& r : rows) r = quiet_day(0.0f, 10.0);
    PassSetup setup;
    for (const Case& c : cases) {
        setup.date = {1994, static_cast<int16_t>(c.month), static_cast<int16_t>(c.day)};
        ASSERT_TRUE(setup.pass(rows, nullptr));
        EXPECT_EQ(setup.p.evaluation_day, c.m) << c.month + 1 << "-" << c.day;
    }
}

class Smoothing : public ::testing::Test {
protected:
    Prediction p = {};
    const float* activity = p.activity;
};

TEST_F(Smoothing, ImpulseSpreadsSymmetricallyAndKeepsItsMass) {
    struct Case { int16_t mode; int16_t max_y; double plot; };
    const Case cases[] = {{3, 479, 366}, {0, 479, 366 * 1.5}, {2, 199, 153 * 1.5}, {3, 349, 244}};
    for (const Case& c : cases) {
        p = Prediction{};
        p.activity_raw[320] = 20.0f;   // one full score at one column
        Recorder marks;
        smooth_activity(p, chart_geometry(639, c.max_y, c.mode), &marks);
        EXPECT_EQ(marks.blinks, 6);
        double sum = 0.0;
        for (int j = 0; j < kActivityColumns; ++j) sum += activity[j];
        EXPECT_NEAR(sum, c.plot, 1e-3 * c.plot) << "mode " << c.mode;
        EXPECT_EQ(activity[309], 0.0f);   // five passes reach 10 columns
        EXPECT_GT(activity[310], 0.0f);
        for (int k = 1; k <= 10; ++k) EXPECT_FLOAT_EQ(activity[320 - k], activity[320 + k]) << k;
        EXPECT_GT(activity[320], activity[321]);
    }
}

TEST_F(Smoothing, EdgeColumnsEndAtZero) {
    for (int j = 0; j < kActivityColumns; ++j) p.activity_raw[j] = 20.0f;
    smooth_activity(p, chart_geometry(639, 479, 3), nullptr);
    for (int j : {0, 1, 638, 639}) EXPECT_EQ(activity[j], 0.0f) << j;
    EXPECT_NEAR(activity[320], 366.0f, 1e-3);   // a level score keeps its height inside
    EXPECT_GT(activity[2], 0.0f);
    EXPECT_LT(activity[2], activity[12]);
}

// The whole chart on real events at the bay mouth.
TEST(WholeChart, BreakwaterHarborSummerDay) {
    const CoastalPlace cp = find_station("Breakwater Harbor");
    ASSERT_NE(cp.entry, nullptr);
    const Site site = station_site(cp);
    Recorder marks;
    Prediction p;
    ASSERT_TRUE(predict_chart(site, {1994, 5, 21}, chart_geometry(639, 479, 3), p, &marks));
    // Sunrise near 5:30 and sunset near 20:30 EDT on the chosen date (midnight at 71).
    ASSERT_GE(marks.sun_spans.size(), 2u);
    const auto [rise, set, d] = marks.sun_spans[1];
    EXPECT_EQ(d, 1);
    EXPECT_NEAR(rise, 71 + 55, 4);
    EXPECT_NEAR(set, 71 + 205, 4);
    // About five tides each way over 64 hours.
    EXPECT_GE(marks.extremes.size(), 9u);
    EXPECT_LE(marks.extremes.size(), 12u);
    EXPECT_GT(marks.blinks, 6) << "the event searches and the smoothing blink";
    float top = 0.0f;
    for (int j = 0; j < kActivityColumns; ++j) {
        ASSERT_GE(p.activity[j], 0.0f);
        top = std::max(top, p.activity[j]);
    }
    EXPECT_GT(top, 0.0f);
    EXPECT_LT(top, 446.0f);   // stays below the top of the chart
}

}  // namespace
