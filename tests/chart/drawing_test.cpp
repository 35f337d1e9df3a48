// The chart as drawn: where the time axis, the bars, the status line, the
// "Working" indicator and the activity curve land on each screen kind, and
// the texts of the day labels and the moon line.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "chart_fixture.h"
#include "support/zone.h"

namespace {

constexpr int kYellow = 14, kRed = 12, kBlue = 9, kBlack = 0, kWhite = 15;

class DrawingTest : public ChartTest {};

// Columns where the pixels of rows top..bottom all have `color` and the rows
// just outside don't.
int bar_columns(const Pixels& p, int color, int top, int bottom) {
    int count = 0;
    for (int x = 1; x < 639; ++x) {
        bool whole = pixel_of(p, x, top - 1) != color && pixel_of(p, x, bottom + 1) != color;
        for (int y = top; y <= bottom && whole; ++y) whole = pixel_of(p, x, y) == color;
        count += whole;
    }
    return count;
}

TEST_F(DrawingTest, HourTicksAndMidnightLinesFallOnTheClockColumns) {
    struct Case {
        int month, day;
        int first_midnight;   // column of the first midnight
    };
    // Column 1 is 16:00 standard time: 17:00 in summer.
    const Case cases[] = {{6, 21, 71}, {1, 15, 81}};
    for (const Case& c : cases) {
        for (int kind = 0; kind < kScreenKindCount; ++kind) {
            SCOPED_TRACE(std::to_string(c.month) + "-" + std::to_string(c.day) + " kind " + std::to_string(kind));
            const Pixels p = picture(inland(c.month, c.day), screen_kinds[kind].lines);
            const ChartLayout& row = screen_kinds[kind].layout;
            for (int x = 50; x < 639; ++x) {
                const bool even_hour = (x - c.first_midnight) % 20 == 0;
                EXPECT_EQ(pixel_of(p, x, row.hour_tick_top) == kYellow, even_hour) << "column " << x;
            }
            for (int m = c.first_midnight; m < 639; m += 240) {
                const int y = row.midnight_top + 1;
                for (int x = m - 1; x <= m + 1; ++x) EXPECT_EQ(pixel_of(p, x, y), kYellow) << "midnight " << m;
                EXPECT_NE(pixel_of(p, m - 2, y), kYellow) << "midnight " << m;
                EXPECT_NE(pixel_of(p, m + 2, y), kYellow) << "midnight " << m;
                EXPECT_NE(pixel_of(p, m, row.midnight_top - 1), kYellow);
            }
        }
    }
}

TEST_F(DrawingTest, StatusLineAndBarsSitOnTheirLayoutRows) {
    for (int kind = 0; kind < kScreenKindCount; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Tide mode 1: no species leaders cross the bars.
        const Pixels p = picture(inland(6, 21, 1), screen_kinds[kind].lines);
        const ChartLayout& row = screen_kinds[kind].layout;
        int status_pixels = 0;
        for (int y = 0; y < row.rule_y; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (pixel_of(p, x, y) != kRed) continue;
                ++status_pixels;
                EXPECT_GE(y, row.status_top);
                EXPECT_LE(y, row.status_bottom);
            }
        }
        EXPECT_GT(status_pixels, 100) << "the key prompt is written";
        // Summer: the sun is up for about 15 hours of each day, the moon for hours.
        EXPECT_GT(bar_columns(p, kRed, row.sun_bar_top, row.sun_bar_bottom), 200);
        EXPECT_GT(bar_columns(p, kYellow, row.moon_bar_top, row.moon_bar_bottom), 50);
        EXPECT_EQ(pixel_of(p, 320, row.bottom_rule_y), kWhite);
        EXPECT_EQ(pixel_of(p, 320, row.rule_y), kYellow);
    }
}

// Far north a body can stay up or down for days: its bar runs across the
// whole chart (the pass's columns up to 637) or is not there, with no rise or
// set label on it or beside it (from column 80, right of the bar's name).
TEST_F(DrawingTest, BodyUpOrDownAllDayHasAWholeBarOrNoneAndNoLabels) {
    enum Bar { whole, none, crosses };
    struct Case {
        const char* what;
        int16_t latitude_ddmm, longitude_ddmm;
        int month, day;
        Bar sun, moon;
    };
    const Case cases[] = {
        {"polar night, the Moon up", 7117, 15647, 12, 21, none, whole},
        {"midnight sun", 7117, 15647, 6, 21, whole, crosses},
        {"the Moon up three days", 6450, 14743, 12, 22, crosses, whole},
    };
    const ScopedZone zone("AKST9AKDT,M3.2.0,M11.1.0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartRequest r = inland(c.month, c.day, 1);   // no species leaders cross the bars
        r.site = inland_site(c.latitude_ddmm, c.longitude_ddmm, 9);
        r.date.year = 2026;
        const Pixels p = picture(r);
        const ChartLayout& row = screen_kind_row(ScreenKind::lines480).layout;
        auto check = [&](Bar bar, int color, int top, int bottom) {
            if (bar == crosses) return;
            int wrong = 0;
            for (int y = top; y <= bottom; ++y)
                for (int x = 80; x < 638; ++x) {
                    if (color == kRed && x >= 572 && x <= 600) continue;   // "SUN" on the bar
                    wrong += pixel_of(p, x, y) != (bar == whole ? color : kBlack);
                }
            EXPECT_EQ(wrong, 0) << (color == kRed ? "sun" : "moon") << " bar";
        };
        check(c.sun, kRed, row.sun_bar_top, row.sun_bar_bottom);
        check(c.moon, kYellow, row.moon_bar_top, row.moon_bar_bottom);
    }
}

TEST_F(DrawingTest, ActivityCurvePassesThroughEveryColumnsPoint) {
    struct Case {
        const char* name;
        ChartRequest request;
        bool xor_mode;
    };
    const Case cases[] = {
        {"inland, copied", inland(6, 21), false},
        {"station with the tide, XOR", station("Reedy Point", 6, 21), true},
        {"station in winter, XOR", station("Reedy Point", 1, 15), true},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < kScreenKindCount; ++kind) {
            SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(kind));
            const Pixels p = picture(c.request, screen_kinds[kind].lines);
            const ChartLayout& row = screen_kinds[kind].layout;
            const Prediction pred = prediction_of(c.request, screen_kinds[kind].lines);
            for (int i = 1; i <= 637; ++i) {
                const int y = row.plot_bottom - static_cast<int>(pred.activity[i]);
                const int v = pixel_of(p, i, y);
                // In XOR every joint is drawn once: never black or bare shading,
                // which a second pass (or none) would leave there.
                if (c.xor_mode)
                    EXPECT_TRUE(v != kBlack && v != kBlue) << "column " << i << " y " << y << " colour " << v;
                else
                    EXPECT_EQ(v, kWhite) << "column " << i << " y " << y;
            }
        }
    }
}

TEST_F(DrawingTest, WorkingBlinksInTheCornerBoxAndEndsErased) {
    for (int kind = 0; kind < kScreenKindCount; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Between a poll that finds the indicator off and the next one that finds
        // it on, only the blink drew: every changed pixel is in the box.
        Pixels before;
        bool was_on = false;
        int pairs = 0, strays = 0;
        fe.on_wait = [&] {
            if (!gr_active(gc)) return;
            const bool on = std::strcmp(gr_caption(gc, kGrCaptionCorner), "Working") == 0;
            Pixels now = screen_pixels();
            if (on && !was_on && before.size() == now.size()) {
                ++pairs;
                for (int y = 0; y <= gr_max_y(gc); ++y)
                    for (int x = 0; x < 640; ++x)
                        if (pixel_of(now, x, y) != pixel_of(before, x, y) && (x < 573 || x > 637 || y < 18 || y > 25))
                            ++strays;
            }
            was_on = on;
            before = std::move(now);
        };
        const Pixels p = shown(station("Reedy Point", 6, 21), screen_kinds[kind].lines);
        fe.on_wait = nullptr;
        EXPECT_GT(pairs, 3) << "it blinks in the astronomy and in the smoothing";
        EXPECT_EQ(strays, 0);
        EXPECT_STREQ(gr_caption(gc, kGrCaptionCorner), "");
        for (int y = 18; y <= 25; ++y)
            for (int x = 573; x <= 637; ++x) ASSERT_EQ(pixel_of(p, x, y), kBlack) << x << "," << y;
    }
}

// The status messages after the pass clear their band; the day labels under
// it keep every pixel they were drawn with ("Tue", "Fri" keep their bars).
TEST_F(DrawingTest, DayLabelsSurviveTheStatusMessagesAfterThem) {
    for (int kind = 0; kind < kScreenKindCount; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const ChartLayout& row = screen_kinds[kind].layout;
        // The labels' strip, between the status band's top and the yellow rule,
        // across both labels (midnights at 71 and 311 in summer) but not the corner box.
        auto label_pixels = [&](const Pixels& p) {
            int n = 0;
            for (int y = row.status_top; y < row.rule_y; ++y)
                for (int x = 106; x < 560; ++x) n += pixel_of(p, x, y) == kYellow;
            return n;
        };
        int most = 0;
        fe.on_wait = [&] {
            if (gr_active(gc)) most = std::max(most, label_pixels(screen_pixels()));
        };
        const Pixels p = shown(inland(6, 21), screen_kinds[kind].lines);
        fe.on_wait = nullptr;
        EXPECT_GT(most, 100) << "the labels are drawn";
        EXPECT_EQ(label_pixels(p), most);
    }
}

TEST_F(DrawingTest, TideShownOnlyInTideMode) {
    // Blue shading fills the plot under the tide curve in tide mode 3 only.
    struct Case {
        ChartRequest request;
        bool shaded;
    };
    const Case cases[] = {
        {station("Reedy Point", 6, 21, 3), true},
        {station("Reedy Point", 6, 21, 2), false},
        {inland(6, 21, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.tide_mode);
        const Pixels p = picture(c.request);
        int blue = 0;
        for (int y = 100; y < 446; ++y)
            for (int x = 1; x < 639; ++x) blue += pixel_of(p, x, y) == kBlue;
        EXPECT_EQ(blue > 10000, c.shaded) << blue << " blue pixels";
    }
}

TEST(ChartTexts, DayLabelsFollowTheClock) {
    const auto label = [](CivilDate date, int days_after) {
        return chart_day_label(date, days_after, pc_clock_rule(date.year));
    };
    EXPECT_EQ(label({1994, 0, 1}, 0), "am Sat Jan 01 pm");
    EXPECT_EQ(label({1994, 0, 1}, 1), "am Sun Jan 02 pm");
    EXPECT_EQ(label({1994, 5, 21}, 0), "am Tue Jun 21 pm");   // daylight time
    EXPECT_EQ(label({1994, 11, 31}, 1), "am Sun Jan 01 pm");   // 1995 on the clock
    EXPECT_EQ(label({2024, 1, 29}, 0), "am Thu Feb 29 pm");    // a leap day of another year
    EXPECT_EQ(label({2024, 1, 29}, 1), "am Fri Mar 01 pm");
}

TEST(ChartTexts, MoonLineNamesTheExtremesOfPhaseAndDistance) {
    auto rows = [](float i0, float i1, float i2, float i3, float c0, float c1, float c2, float c3) {
        DayEvents r[4] = {};
        const float lit[4] = {i0, i1, i2, i3}, near[4] = {c0, c1, c2, c3};
        for (int k = 0; k < 4; ++k) {
            r[k].illumination = lit[k];
            r[k].closeness = near[k];
        }
        return std::to_array(r);
    };
    struct Case {
        std::array<DayEvents, 4> rows;
        const char* text;
    };
    const Case cases[] = {
        {rows(40, 45.7f, 50, 55, 0.2f, 0.3f, 0.4f, 0.5f),
         "Moon is 45% illuminated   \xB3   Moon is 50% illuminated"},
        {rows(98, 99.9f, 99, 97, 0.9f, 0.8f, 0.85f, 0.7f),
         "Moon is FULL and farthest and 99% illuminated   \xB3   Moon is nearest and 99% illuminated"},
        {rows(3, 1, 2, 5, 0.5f, 0.6f, 0.5f, 0.5f),
         "Moon is NEW and nearest and  1% illuminated   \xB3   Moon is  2% illuminated"},
        {rows(3, 5, 2, 5, 0.5f, 0.6f, 0.1f, 0.5f),
         "Moon is FULL and nearest and  5% illuminated   \xB3   Moon is NEW and farthest and  2% illuminated"},
    };
    for (const Case& c : cases) {
        DayEvents r[4];
        std::copy(c.rows.begin(), c.rows.end(), r);
        EXPECT_EQ(moon_line_text(r), c.text);
    }
}

}  // namespace
