// The date's best times, rating and solunar periods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "astro/chart_clock.h"
#include "astro/timecalc.h"
#include "chart/layout.h"
#include "predict/periods.h"
#include "predict_fixtures.h"

namespace {

struct Span {
    int first, last, peak;   // chart columns
};

bool operator==(const Span& a, const Span& b) {
    return a.first == b.first && a.last == b.last && a.peak == b.peak;
}

std::string clock(double hours) {
    return format_clock_time(hours);
}

std::vector<Span> spans_of(const DayPeriods& d) {
    std::vector<Span> spans;
    for (int i = 0; i < d.best_count; ++i)
        spans.push_back({d.best[i].first_column, d.best[i].last_column, d.best[i].peak_column});
    return spans;
}

// A chart of 10 January (winter: the date is columns 81..320, 0:00 to 23:54)
// whose smoothed curve is drawn by hand, in percent of the plot's height.
struct DrawnCurve {
    CivilDate date = {1994, 0, 10};
    ChartGeometry geometry = chart_geometry(639, 479, 0);
    Prediction p = {};

    DrawnCurve() {
        p.start_time = chart_start_time(date, p.clock);
        p.column_count = 638;
        paint(0, 639, 10.0f);
    }
    void paint(int first, int last, float percent) {
        for (int i = first; i <= last; ++i) p.activity[i] = percent * geometry.plot_height_px / 100.0f;
    }
    DayPeriods best() {
        DayPeriods d{};
        find_best_times(p, geometry, date, d);
        return d;
    }
};

struct Stroke {
    int first, last;
    float percent;
};

struct CurveCase {
    const char* what;
    std::vector<Stroke> strokes;
    std::vector<Span> expected;
};

}  // namespace

TEST(BestTimes, RuleOnDrawnCurves) {
    const CurveCase cases[] = {
        {"high from the day before: cut at midnight, peak at the day's first column",
         {{60, 85, 90.0f}, {86, 88, 85.0f}},
         {{81, 88, 81}}},
        {"two peaks 18 minutes apart are one",
         {{100, 104, 80.0f}, {108, 112, 90.0f}},
         {{100, 112, 108}}},
        {"24 minutes apart they are two", {{100, 104, 80.0f}, {109, 113, 90.0f}},
         {{100, 104, 100}, {109, 113, 109}}},
        {"a high span of 24 minutes is too short", {{100, 103, 90.0f}, {200, 204, 85.0f}},
         {{200, 204, 200}}},
        {"under 80% of the peak is not high", {{100, 110, 100.0f}, {200, 210, 79.9f}, {220, 230, 80.5f}},
         {{100, 110, 100}, {220, 230, 220}}},
        {"a peak in the last column; the next day higher counts for nothing",
         {{316, 320, 60.0f}, {318, 318, 70.0f}, {321, 400, 99.0f}},
         {{316, 320, 318}}},
        {"nothing reaches 40", {{100, 140, 39.9f}}, {}},
    };
    for (const CurveCase& c : cases) {
        DrawnCurve curve;
        for (const Stroke& s : c.strokes) curve.paint(s.first, s.last, s.percent);
        const DayPeriods d = curve.best();
        EXPECT_EQ(d.first_column, 81) << c.what;
        EXPECT_EQ(d.last_column, 320) << c.what;
        EXPECT_EQ(spans_of(d), c.expected) << c.what;
    }
}

TEST(BestTimes, TimesOfTheColumns) {
    DrawnCurve curve;
    curve.paint(81, 85, 90.0f);     // 0:00 .. 0:30
    curve.paint(316, 320, 80.0f);   // 23:30 .. 24:00
    curve.paint(318, 318, 85.0f);
    const DayPeriods d = curve.best();
    ASSERT_EQ(d.best_count, 2);
    EXPECT_EQ(d.best[0].start_hours, 0.0);
    EXPECT_EQ(d.best[0].end_hours, 0.5);
    EXPECT_EQ(d.best[0].start_time, chart_day_start_time(curve.date, curve.p.clock));
    EXPECT_EQ(d.best[0].end_time, d.best[0].start_time + 1800);
    EXPECT_FLOAT_EQ(d.best[0].peak_percent, 90.0f);
    EXPECT_EQ(clock(d.best[1].start_hours), "23:30");
    EXPECT_EQ(d.best[1].end_hours, 24.0);
    EXPECT_EQ(clock(d.best[1].peak_hours), "23:42");
    EXPECT_EQ(d.best[1].end_time, chart_day_start_time(curve.date, curve.p.clock) + 86400);
    EXPECT_FLOAT_EQ(d.peak_percent, 90.0f);
}

TEST(BestTimes, DateColumnsFollowDaylightTime) {
    struct Day {
        CivilDate date;
        int first, last;
    };
    // Summer charts start at 17:00; the spring day has 23 hours, the autumn day 25.
    const Day days[] = {{{1994, 5, 21}, 71, 310}, {{1994, 3, 3}, 81, 310}, {{1994, 9, 30}, 71, 320}};
    for (const Day& day : days) {
        DrawnCurve curve;
        curve.date = day.date;
        curve.p.start_time = chart_start_time(day.date, curve.p.clock);
        const DayPeriods d = curve.best();
        EXPECT_EQ(d.first_column, day.first) << day.date.month << "-" << day.date.day;
        EXPECT_EQ(d.last_column, day.last) << day.date.month << "-" << day.date.day;
    }
}

TEST(DayRating, StepsOfThePeak) {
    const std::pair<float, int> cases[] = {{0.0f, 1},  {44.9f, 1}, {45.0f, 2}, {54.9f, 2}, {55.0f, 3},
                                           {64.9f, 3}, {65.0f, 4}, {79.9f, 4}, {80.0f, 5}, {140.0f, 5}};
    for (const auto& [peak, rating] : cases) EXPECT_EQ(day_rating(peak), rating) << peak;
}

TEST(Solunar, PeriodsAroundTheEventsClippedToTheDay) {
    DayEvents row = {};
    row.moonrise = 23.75;
    row.moonset = 0.0;   // a set at midnight is a set
    SolunarPeriod out[kMaxSolunarPeriods];
    const int n = solunar_periods({0.25, 12.5}, row, out);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(out[0].event, MoonEvent::moonset);
    EXPECT_EQ(out[0].start_hours, 0.0);
    EXPECT_EQ(out[0].end_hours, 0.5);
    EXPECT_EQ(out[1].event, MoonEvent::overhead);
    EXPECT_EQ(out[1].kind, SolunarKind::major);
    EXPECT_EQ(out[1].start_hours, 0.0);
    EXPECT_EQ(out[1].end_hours, 1.25);
    EXPECT_EQ(out[2].event, MoonEvent::underfoot);
    EXPECT_EQ(out[2].start_hours, 11.5);
    EXPECT_EQ(out[2].end_hours, 13.5);
    EXPECT_EQ(out[3].event, MoonEvent::moonrise);
    EXPECT_EQ(out[3].kind, SolunarKind::minor);
    EXPECT_EQ(out[3].start_hours, 23.25);
    EXPECT_EQ(out[3].end_hours, 24.0);

    // No moonrise (0.0), no moonset (24.0), no transit overhead.
    row.moonrise = 0.0;
    row.moonset = 24.0;
    EXPECT_EQ(solunar_periods({kNoTransit, 7.0}, row, out), 1);
    EXPECT_EQ(out[0].event, MoonEvent::underfoot);
}

// Real days, checked against their curves (the activity section of
// quillby-predict, read column by column).
TEST(PredictPeriods, RealDays) {
    struct Expected {
        const char* what;
        Site site;
        CivilDate date;
        ChartGeometry geometry;
        std::vector<std::string> best;   // start-end peak
        int rating;
    };
    const Site harrisburg = {4016, 7653, 5, nullptr, 0, 100};
    const Site breakwater = station_site(find_station("Breakwater Harbor"));
    const Expected days[] = {
        // The last best time runs to midnight and peaks in the day's last column.
        {"Harrisburg June 21", harrisburg, {1994, 5, 21}, chart_geometry(639, 479, 0),
         {" 3:12- 4:36  3:48", " 5:18- 6:12  5:42", "18:18-19:30 18:48", "23:30-24:00 23:54"}, 3},
        // The high spans 3:06-4:48 and 5:00-6:00, 12 minutes apart, are one.
        {"Breakwater Harbor June 21, tide", breakwater, {1994, 5, 21}, chart_geometry(639, 479, 3),
         {" 3:06- 6:00  3:48", "17:54-18:54 18:24"}, 3},
        // The curve peaks at 37% of the plot: no best time.
        {"Harrisburg January 4", harrisburg, {1994, 0, 4}, chart_geometry(639, 479, 0), {}, 1},
    };
    for (const Expected& e : days) {
        Prediction p;
        ASSERT_TRUE(predict_chart(e.site, e.date, e.geometry, p));
        const DayPeriods d = predict_periods(e.site, e.date, e.geometry, p);
        std::vector<std::string> best;
        for (int i = 0; i < d.best_count; ++i)
            best.push_back(clock(d.best[i].start_hours) + "-" + clock(d.best[i].end_hours) + " " +
                           clock(d.best[i].peak_hours));
        EXPECT_EQ(best, e.best) << e.what;
        EXPECT_EQ(d.rating, e.rating) << e.what;
    }
}

TEST(PredictPeriods, SolunarOfARealDay) {
    // Harrisburg, June 21 (daylight time): moonrise 18:53, moonset 3:53.
    const Site site = {4016, 7653, 5, nullptr, 0, 100};
    const CivilDate date = {1994, 5, 21};
    const ChartGeometry g = chart_geometry(639, 479, 0);
    Prediction p;
    ASSERT_TRUE(predict_chart(site, date, g, p));
    const DayPeriods d = predict_periods(site, date, g, p);
    ASSERT_EQ(d.solunar_count, 4);
    std::vector<std::string> got;
    for (int i = 0; i < d.solunar_count; ++i)
        got.push_back(clock(d.solunar[i].start_hours) + "-" + clock(d.solunar[i].end_hours));
    EXPECT_EQ(got[0], " 3:23- 4:23");   // moonset
    EXPECT_EQ(got[2], "18:23-19:23");   // moonrise
    EXPECT_EQ(d.solunar[1].event, MoonEvent::underfoot);
    EXPECT_EQ(d.solunar[3].event, MoonEvent::overhead);
    EXPECT_EQ(d.solunar[1].end_hours - d.solunar[1].start_hours, 2.0);
    EXPECT_EQ(d.transits.lower_hours, d.solunar[1].event_hours);
}

// The example of the README and the man page: a merge and a span too short.
TEST(PredictPeriods, TheGuidesExample) {
    const Site site = station_site(find_station("Breakwater Harbor"));
    const CivilDate date = {1994, 7, 5};
    const ChartGeometry g = chart_geometry(639, 479, 3);
    Prediction p;
    ASSERT_TRUE(predict_chart(site, date, g, p));
    const DayPeriods d = predict_periods(site, date, g, p);
    EXPECT_NEAR(d.peak_percent, 57.9f, 0.05f);
    std::vector<std::string> best;
    for (int i = 0; i < d.best_count; ++i)
        best.push_back(clock(d.best[i].start_hours) + "-" + clock(d.best[i].end_hours) + " " +
                       clock(d.best[i].peak_hours) + " " +
                       std::to_string(static_cast<int>(d.best[i].peak_percent + 0.5f)));
    EXPECT_EQ(best, (std::vector<std::string>{" 3:54- 6:30  6:00 58", "10:54-12:12 11:30 53", "18:00-19:06 18:30 56"}));
    EXPECT_EQ(d.rating, 3);
    std::vector<std::string> solunar;
    for (int i = 0; i < d.solunar_count; ++i)
        solunar.push_back(clock(d.solunar[i].start_hours) + "-" + clock(d.solunar[i].end_hours));
    EXPECT_EQ(solunar, (std::vector<std::string>{" 3:50- 4:50", "10:36-12:36", "18:17-19:17"}));
}
