// Local time under the default zone rule, a zone the user set, and delays on
// the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "frontend/headless/headless.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/zone.h"
#include "support/zone.h"

namespace {

// The test process's TZ is put back afterwards.
class Clock : public DefaultZoneTest {
protected:
    void SetUp() override { headless_install(); }
    void TearDown() override { headless_uninstall(); }
};

// 1994-04-03 16:00 EST and 1994-10-30 16:00 EST, i.e. 21:00 UTC those days.
constexpr int64_t kApr3_2100Utc = 765406800;
constexpr int64_t kOct30_2100Utc = 783550800;

TEST_F(Clock, UnsetTzGivesUsEasternWith1994Rule) {
    ScopedZone::set(nullptr);
    const ClockRule clock = pc_clock_rule(1994);
    EXPECT_EQ(clock.kind, ClockRule::Kind::us_eastern);
    EXPECT_EQ(std::getenv("TZ"), nullptr);   // the rule is a value: TZ stays unset
    EXPECT_EQ(clock_std_offset_seconds(clock, kApr3_2100Utc), 18000);

    struct Case { int64_t t; int month, day, hour, yday, wday; bool dst; };
    const Case cases[] = {
        {kApr3_2100Utc, 3, 3, 17, 92, 0, true},       // first Sunday of April: DST begun
        {kApr3_2100Utc - 86400, 3, 2, 16, 91, 6, false},
        {kOct30_2100Utc, 9, 30, 16, 302, 0, false},   // last Sunday of October: DST over
        {kOct30_2100Utc - 86400, 9, 29, 17, 301, 6, true},
    };
    for (const Case& c : cases) {
        LocalTime lt = clock_local(clock, c.t);
        EXPECT_EQ(lt.year, 1994);
        EXPECT_EQ(lt.month, c.month) << c.t;
        EXPECT_EQ(lt.day, c.day) << c.t;
        EXPECT_EQ(lt.hour, c.hour) << c.t;
        EXPECT_EQ(lt.minute, 0);
        EXPECT_EQ(lt.yday, c.yday) << c.t;
        EXPECT_EQ(lt.wday, c.wday) << c.t;
        EXPECT_EQ(lt.dst, c.dst) << c.t;
        EXPECT_EQ(clock_offset_west_seconds(clock, c.t), c.dst ? 14400 : 18000) << c.t;
    }
}

TEST_F(Clock, UserTzIsHonouredInEveryYear) {
    ScopedZone::set("UTC0");
    for (int year : {1900, 1994, 2026}) {
        const ClockRule clock = pc_clock_rule(year);
        EXPECT_EQ(clock.kind, ClockRule::Kind::user_tz);
        EXPECT_EQ(clock_std_offset_seconds(clock, 0), 0);
        LocalTime lt = clock_local(clock, kApr3_2100Utc);
        EXPECT_EQ(lt.hour, 21);
        EXPECT_FALSE(lt.dst);
    }
    ScopedZone::set("PST8PDT,M4.1.0,M10.5.0");
    EXPECT_STREQ(clock_user_tz(), "PST8PDT,M4.1.0,M10.5.0");
    EXPECT_EQ(clock_std_offset_seconds(pc_clock_rule(1994), 0), 8 * 3600);
    EXPECT_EQ(clock_local(pc_clock_rule(1994), kApr3_2100Utc).hour, 14);
}

TEST_F(Clock, UsEasternRuleOfEachYear) {
    struct Case { int year; const char* rule; };
    const Case cases[] = {
        {1900, "EST5"}, {1966, "EST5"},
        {1967, "EST5EDT,M4.5.0,M10.5.0"}, {1973, "EST5EDT,M4.5.0,M10.5.0"},
        {1974, "EST5EDT,J6,M10.5.0"}, {1975, "EST5EDT,J54,M10.5.0"},
        {1976, "EST5EDT,M4.5.0,M10.5.0"}, {1986, "EST5EDT,M4.5.0,M10.5.0"},
        {1987, "EST5EDT,M4.1.0,M10.5.0"}, {1994, "EST5EDT,M4.1.0,M10.5.0"}, {2006, "EST5EDT,M4.1.0,M10.5.0"},
        {2007, "EST5EDT,M3.2.0,M11.1.0"}, {2026, "EST5EDT,M3.2.0,M11.1.0"}, {2100, "EST5EDT,M3.2.0,M11.1.0"},
    };
    for (const Case& c : cases) EXPECT_STREQ(clock_us_eastern_rule(c.year), c.rule) << c.year;
}

// Seconds since 1970 of 21:00 UTC (16:00 EST) on a date.
int64_t at_1600_est(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 21;
    return static_cast<int64_t>(timegm(&tm));
}

TEST_F(Clock, DaylightSavingOfTheChosenYearStartsAndEndsOnItsSundays) {
    // First and last day of daylight time at 16:00 standard time, as the
    // chart clock and the event table ask.
    struct Case { int year; int start_month, start_day; int end_month, end_day; };
    const Case cases[] = {
        {1974, 1, 6, 10, 27},
        {1980, 4, 27, 10, 26},
        {1994, 4, 3, 10, 30},
        {2006, 4, 2, 10, 29},
        {2007, 3, 11, 11, 4},
        {2026, 3, 8, 11, 1},
    };
    ScopedZone::set(nullptr);
    for (const Case& c : cases) {
        const ClockRule clock = pc_clock_rule(c.year);
        EXPECT_EQ(clock_std_offset_seconds(clock, 0), 18000) << c.year;
        const int64_t start = at_1600_est(c.year, c.start_month, c.start_day);
        const int64_t end = at_1600_est(c.year, c.end_month, c.end_day);
        EXPECT_FALSE(clock_local(clock, start - 86400).dst) << c.year;
        LocalTime first = clock_local(clock, start);
        EXPECT_TRUE(first.dst) << c.year;
        EXPECT_EQ(first.hour, 17) << c.year;
        EXPECT_EQ(first.wday, 0) << c.year;
        EXPECT_TRUE(clock_local(clock, end - 86400).dst) << c.year;
        LocalTime over = clock_local(clock, end);
        EXPECT_FALSE(over.dst) << c.year;
        EXPECT_EQ(over.hour, 16) << c.year;
        EXPECT_EQ(over.wday, 0) << c.year;
    }
    EXPECT_FALSE(clock_local(pc_clock_rule(1960), at_1600_est(1960, 7, 1)).dst);
}

TEST_F(Clock, ClocksChangeAtTwoInTheMorning) {
    ScopedZone::set(nullptr);
    const ClockRule clock = pc_clock_rule(2026);
    const int64_t spring = at_1600_est(2026, 3, 8) - 14 * 3600;   // 07:00 UTC = 2:00 EST
    const int64_t fall = at_1600_est(2026, 11, 1) - 15 * 3600;    // 06:00 UTC = 2:00 EDT
    struct Case { int64_t t; int hour, minute; bool dst; };
    const Case cases[] = {
        {spring - 1, 1, 59, false}, {spring, 3, 0, true},
        {fall - 1, 1, 59, true}, {fall, 1, 0, false},
    };
    for (const Case& c : cases) {
        LocalTime lt = clock_local(clock, c.t);
        EXPECT_EQ(lt.hour, c.hour) << c.t;
        EXPECT_EQ(lt.minute, c.minute) << c.t;
        EXPECT_EQ(lt.dst, c.dst) << c.t;
    }
}

TEST_F(Clock, EachYearKeepsItsRuleSideBySideButTheUsersIsOne) {
    ScopedZone::set(nullptr);
    const ClockRule y2026 = pc_clock_rule(2026), y1994 = pc_clock_rule(1994);
    EXPECT_TRUE(clock_local(y2026, at_1600_est(2026, 3, 20)).dst);
    EXPECT_FALSE(clock_local(y1994, at_1600_est(1994, 3, 20)).dst);   // 2026's rule would say daylight time
    EXPECT_FALSE(clock_local(y1994, at_1600_est(2026, 3, 20)).dst);   // a rule, not a year, decides
    EXPECT_EQ(clock_user_tz(), nullptr);

    ScopedZone::set("EST5EDT,M4.1.0,M10.5.0");   // the user's, though it reads like ours
    EXPECT_EQ(pc_clock_rule(2026).kind, ClockRule::Kind::user_tz);
    EXPECT_FALSE(clock_local(pc_clock_rule(2026), at_1600_est(2026, 3, 20)).dst);
}

TEST_F(Clock, FixedNowFreezesAndUnfreezes) {
    clock_set_fixed_now(kApr3_2100Utc);
    EXPECT_EQ(clock_now(), kApr3_2100Utc);
    clock_set_fixed_now(-1);
    EXPECT_GT(clock_now(), kOct30_2100Utc);
}

TEST_F(Clock, DelayRunsOnTheVirtualClockAndLeavesInputQueued) {
    headless_key('x');
    int64_t start = clock_ms();
    clock_delay_ms(500);
    EXPECT_EQ(clock_ms() - start, 500);
    EXPECT_EQ(headless_script_left(), 1);   // a delay takes no script event
    clock_delay_ms(0);
    clock_delay_ms(-5);
    EXPECT_EQ(clock_ms() - start, 500);
    EXPECT_EQ(kb_getch(), 'x');
}

}  // namespace
