// The real-time clock, the PC clock's zone rule (TZ read once), millisecond
// delays and the monotonic timer (real or, for tests, virtual).
#include "pc/clock.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "pc/frontend.h"

namespace {

struct ClockState {
    int64_t fixed_now;      // seconds since 1970; -1: the real clock
    bool virtual_ms;        // clock_ms() counts virtual_now_ms, advanced by hand
    int64_t virtual_now_ms;
};

ClockState clk = {-1, false, 0};

// TZ as the program found it.
struct UserTz {
    bool set;
    std::string text;
    long std_offset_west;   // the library's `timezone` for it
};

UserTz read_user_tz() {
    UserTz u{false, {}, 0};
    const char* tz = std::getenv("TZ");
    if (!tz) return u;
    u.set = true;
    u.text = tz;
    tzset();
    u.std_offset_west = timezone;
    return u;
}

UserTz& user_tz() {
    static UserTz u = read_user_tz();
    return u;
}

}  // namespace

const char* clock_us_eastern_rule(int year) {
    if (year < 1967) return "EST5";
    if (year == 1974) return "EST5EDT,J6,M10.5.0";
    if (year == 1975) return "EST5EDT,J54,M10.5.0";
    if (year < 1987) return "EST5EDT,M4.5.0,M10.5.0";
    if (year < 2007) return "EST5EDT,M4.1.0,M10.5.0";
    return "EST5EDT,M3.2.0,M11.1.0";
}

void clock_read_tz() { user_tz(); }

const char* clock_user_tz() {
    const UserTz& u = user_tz();
    return u.set ? u.text.c_str() : nullptr;
}

void clock_test_reread_tz() { user_tz() = read_user_tz(); }

// Seconds since 1970-01-01 00:00 UTC: the frozen value if one is set.
int64_t clock_now() {
    if (clk.fixed_now >= 0) return clk.fixed_now;
    return static_cast<int64_t>(std::time(nullptr));
}

// Freezes "now" at `t` seconds; a negative value goes back to the real clock.
void clock_set_fixed_now(int64_t t) { clk.fixed_now = t < 0 ? -1 : t; }

// Local calendar time of `t` seconds since 1970 under the user's TZ.
LocalTime clock_user_tz_local(int64_t t) {
    user_tz();
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    LocalTime lt;
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.yday = tm.tm_yday;
    lt.wday = tm.tm_wday;
    lt.dst = tm.tm_isdst > 0;
    return lt;
}

long clock_user_tz_std_offset_seconds() { return user_tz().std_offset_west; }

// Waits `ms` milliseconds, presenting the screen and taking in input meanwhile.
void clock_delay_ms(int ms) {
    if (ms <= 0) return;
    int64_t deadline = clock_ms() + ms;
    for (;;) {
        int64_t left = deadline - clock_ms();
        if (left <= 0) break;
        pc_wait_delay(left > INT_MAX ? INT_MAX : static_cast<int>(left));
    }
}

// Milliseconds of the monotonic clock (or of the virtual clock when in use).
int64_t clock_ms() {
    if (clk.virtual_ms) return clk.virtual_now_ms;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Switches clock_ms() to a virtual clock that starts at 0 (or back to the real one).
void clock_use_virtual(bool on) {
    clk.virtual_ms = on;
    clk.virtual_now_ms = 0;
}

// Moves the virtual clock on by `ms`.
void clock_advance_ms(int64_t ms) {
    if (ms > 0) clk.virtual_now_ms += ms;
}
