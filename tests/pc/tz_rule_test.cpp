// The TZ rule evaluator against the C library's own localtime_r, for every
// US Eastern rule of 1900..2100 and a few rules of other forms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "pc/calendar.h"
#include "pc/clock.h"
#include "pc/tz_rule.h"
#include "support/zone.h"

namespace {

class TzRuleVsLibrary : public DefaultZoneTest {};

// The instants compared in each day: the changes of US rules come at 06:00
// and 07:00 UTC, those of other rules at other hours; midnight and the hour
// after it cross a year's end in the west and in the east.
constexpr int kProbeSeconds[] = {0, 3599, 3600, 4 * 3600, 6 * 3600 - 1, 6 * 3600, 7 * 3600 - 1,
                                 7 * 3600, 12 * 3600, 23 * 3600, 86399};

// 112 years of the Gregorian calendar, in which weekdays and leap years
// repeat (1901..2099). The C library takes every year before 1970 as 1970
// when it places a rule's changes, so it never keeps daylight time there; an
// instant before 1970 is compared with the library's 112 years later.
constexpr int64_t kSameCalendarSeconds = int64_t{40908} * 86400;
constexpr int kSameCalendarYears = 112;

// Compares the evaluator with localtime_r under TZ=text on every day of 1901..2100.
void expect_as_library(const char* text) {
    SCOPED_TRACE(text);
    TzRule rule{};
    ASSERT_TRUE(tz_rule_parse(text, rule));
    setenv("TZ", text, 1);
    tzset();
    EXPECT_EQ(-rule.std_east_seconds, timezone);
    int wrong = 0;
    for (long day = days_since_1970(1901, 0, 2), end = days_since_1970(2101, 0, 1); day < end && wrong < 5; ++day) {
        for (int s : kProbeSeconds) {
            const int64_t t = int64_t{day} * 86400 + s;
            const bool shifted = t < 0;
            const std::time_t tt = static_cast<std::time_t>(shifted ? t + kSameCalendarSeconds : t);
            std::tm tm{};
            ASSERT_NE(localtime_r(&tt, &tm), nullptr);
            if (shifted) tm.tm_year -= kSameCalendarYears;
            const LocalTime lt = tz_rule_local(rule, t);
            const bool same = lt.year == tm.tm_year + 1900 && lt.month == tm.tm_mon && lt.day == tm.tm_mday &&
                              lt.hour == tm.tm_hour && lt.minute == tm.tm_min && lt.second == tm.tm_sec &&
                              lt.yday == tm.tm_yday && lt.wday == tm.tm_wday && lt.dst == (tm.tm_isdst > 0);
            if (!same) {
                ++wrong;
                ADD_FAILURE() << "t=" << t << ": ours " << lt.year << "-" << lt.month + 1 << "-" << lt.day << " "
                              << lt.hour << ":" << lt.minute << ":" << lt.second << " dst " << lt.dst
                              << ", the library's " << tm.tm_year + 1900 << "-" << tm.tm_mon + 1 << "-"
                              << tm.tm_mday << " " << tm.tm_hour << ":" << tm.tm_min << ":" << tm.tm_sec << " dst "
                              << tm.tm_isdst;
            }
        }
    }
}

TEST_F(TzRuleVsLibrary, EveryUsEasternRuleOf1900To2100) {
    std::set<std::string> rules;
    for (int year = 1900; year <= 2100; ++year) rules.insert(clock_us_eastern_rule(year));
    EXPECT_EQ(rules.size(), 6u);
    for (const std::string& text : rules) expect_as_library(text.c_str());
}

TEST(TzRule, DaylightTimeOf1967To1969AsTheRuleHasIt) {
    TzRule rule{};
    ASSERT_TRUE(tz_rule_parse(clock_us_eastern_rule(1968), rule));
    // 1968: daylight time from April 28 to October 27, 2:00 local.
    const int64_t april_28 = int64_t{days_since_1970(1968, 3, 28)} * 86400;
    const int64_t october_27 = int64_t{days_since_1970(1968, 9, 27)} * 86400;
    EXPECT_FALSE(tz_rule_local(rule, april_28 + 7 * 3600 - 1).dst);
    EXPECT_TRUE(tz_rule_local(rule, april_28 + 7 * 3600).dst);
    EXPECT_EQ(tz_rule_local(rule, april_28 + 7 * 3600).hour, 3);
    EXPECT_TRUE(tz_rule_local(rule, october_27 + 6 * 3600 - 1).dst);
    EXPECT_FALSE(tz_rule_local(rule, october_27 + 6 * 3600).dst);
}

TEST_F(TzRuleVsLibrary, RulesOfOtherForms) {
    for (const char* text : {"AKST9AKDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3",
                             "NZST-12NZDT,M9.5.0,M4.1.0/3",          // daylight time across the year's end
                             "<+0330>-3:30", "HST10", "XST3XDT2,J60/1:30,300/-1"})
        expect_as_library(text);
}

TEST(TzRule, TextsThatAreNotRulesAreRefused) {
    for (const char* text : {"", "EST", "E5", "5", "EST5EDT", "EST5EDT,M4.1.0", "EST5EDT,M13.1.0,M10.5.0",
                             "EST5EDT,M4.6.0,M10.5.0", "EST5EDT,M4.1.7,M10.5.0", "EST5EDT,J0,M10.5.0",
                             "EST5EDT,366,M10.5.0", "EST5EDT,M4.1.0,M10.5.0x", "EST5x", "<ES>5"}) {
        TzRule rule{};
        EXPECT_FALSE(tz_rule_parse(text, rule)) << text;
    }
}

}  // namespace
