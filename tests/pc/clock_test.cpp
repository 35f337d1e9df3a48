// Local time under the default zone rule, a zone the user set, and delays on
// the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frontend/headless/headless.h"
#include "pc/clock.h"
#include "pc/keyboard.h"

namespace {

// Keeps the test process's TZ and puts it back afterwards.
class Clock : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        had_tz_ = tz != nullptr;
        if (had_tz_) saved_tz_ = tz;
        headless_install();
    }
    void TearDown() override {
        if (had_tz_) setenv("TZ", saved_tz_.c_str(), 1);
        else unsetenv("TZ");
        clock_init_tz();
        headless_uninstall();
    }
    bool had_tz_ = false;
    std::string saved_tz_;
};

// 1994-04-03 16:00 EST and 1994-10-30 16:00 EST, i.e. 21:00 UTC those days.
constexpr int64_t kApr3_2100Utc = 765406800;
constexpr int64_t kOct30_2100Utc = 783550800;

TEST_F(Clock, UnsetTzGivesUsEasternWith1994Rule) {
    unsetenv("TZ");
    clock_init_tz();
    ASSERT_NE(std::getenv("TZ"), nullptr);
    EXPECT_STREQ(std::getenv("TZ"), "EST5EDT,M4.1.0,M10.5.0");
    EXPECT_EQ(clock_std_offset_seconds(), 18000);

    struct Case { int64_t t; int month, day, hour, yday, wday; bool dst; };
    const Case cases[] = {
        {kApr3_2100Utc, 3, 3, 17, 92, 0, true},       // first Sunday of April: DST begun
        {kApr3_2100Utc - 86400, 3, 2, 16, 91, 6, false},
        {kOct30_2100Utc, 9, 30, 16, 302, 0, false},   // last Sunday of October: DST over
        {kOct30_2100Utc - 86400, 9, 29, 17, 301, 6, true},
    };
    for (const Case& c : cases) {
        LocalTime lt = clock_local(c.t);
        EXPECT_EQ(lt.year, 1994);
        EXPECT_EQ(lt.month, c.month) << c.t;
        EXPECT_EQ(lt.day, c.day) << c.t;
        EXPECT_EQ(lt.hour, c.hour) << c.t;
        EXPECT_EQ(lt.minute, 0);
        EXPECT_EQ(lt.yday, c.yday) << c.t;
        EXPECT_EQ(lt.wday, c.wday) << c.t;
        EXPECT_EQ(lt.dst, c.dst) << c.t;
    }
}

TEST_F(Clock, UserTzIsHonoured) {
    setenv("TZ", "UTC0", 1);
    clock_init_tz();
    EXPECT_STREQ(std::getenv("TZ"), "UTC0");
    EXPECT_EQ(clock_std_offset_seconds(), 0);
    LocalTime lt = clock_local(kApr3_2100Utc);
    EXPECT_EQ(lt.hour, 21);
    EXPECT_FALSE(lt.dst);

    setenv("TZ", "PST8PDT,M4.1.0,M10.5.0", 1);
    clock_init_tz();
    EXPECT_EQ(clock_std_offset_seconds(), 8 * 3600);
    EXPECT_EQ(clock_local(kApr3_2100Utc).hour, 14);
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
