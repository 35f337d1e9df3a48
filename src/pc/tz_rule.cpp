// POSIX TZ rules: the C library's reading of the text (names, offsets and
// their defaults, Jn / n / Mm.w.d dates with an optional /time) and its
// daylight-time test, from the UTC year of the instant.
#include "pc/tz_rule.h"

#include "pc/calendar.h"

namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A zone name: three letters or more, or three characters or more of
// letters, digits, '+' and '-' between '<' and '>'.
bool read_name(const char*& p) {
    const char* q = p;
    while (is_letter(*q)) ++q;
    if (q - p >= 3) {
        p = q;
        return true;
    }
    if (*p != '<') return false;
    q = p + 1;
    while (is_letter(*q) || is_digit(*q) || *q == '+' || *q == '-') ++q;
    if (*q != '>' || q - (p + 1) < 3) return false;
    p = q + 1;
    return true;
}

// An unsigned number of digits; false when there is none.
bool read_number(const char*& p, int& out) {
    if (!is_digit(*p)) return false;
    long n = 0;
    while (is_digit(*p)) {
        if (n < 100000) n = n * 10 + (*p - '0');
        ++p;
    }
    out = static_cast<int>(n);
    return true;
}

// hh[:mm[:ss]] as seconds, each part held to its range as the library does
// (hours to 24, minutes and seconds to 59 for offsets); false without hours.
bool read_clock(const char*& p, int& seconds, bool clamp) {
    int hh = 0, mm = 0, ss = 0;
    if (!read_number(p, hh)) return false;
    if (*p == ':' && is_digit(p[1])) {
        ++p;
        read_number(p, mm);
        if (*p == ':' && is_digit(p[1])) {
            ++p;
            read_number(p, ss);
        }
    }
    if (clamp) {
        hh = hh < 24 ? hh : 24;
        mm = mm < 59 ? mm : 59;
        ss = ss < 59 ? ss : 59;
    }
    seconds = hh * 3600 + mm * 60 + ss;
    return true;
}

// [+-]hh[:mm[:ss]] west of UTC, returned east of UTC.
bool read_offset(const char*& p, int32_t& east_seconds) {
    int sign = -1;
    if (*p == '+' || *p == '-') sign = *p++ == '-' ? 1 : -1;
    int seconds = 0;
    if (!read_clock(p, seconds, true)) return false;
    east_seconds = sign * seconds;
    return true;
}

// ,START[/TIME] or ,END[/TIME].
bool read_change(const char*& p, TzChangeDate& out) {
    if (*p != ',') return false;
    ++p;
    int n = 0;
    if (*p == 'J' || is_digit(*p)) {
        out.kind = *p == 'J' ? TzChangeDate::Kind::julian_no_leap : TzChangeDate::Kind::julian;
        if (*p == 'J') ++p;
        if (!read_number(p, n)) return false;
        if (n > 365 || (out.kind == TzChangeDate::Kind::julian_no_leap && n < 1)) return false;
        out.day = static_cast<int16_t>(n);
    } else if (*p == 'M') {
        ++p;
        int m = 0, w = 0, d = 0;
        if (!read_number(p, m) || *p++ != '.' || !read_number(p, w) || *p++ != '.' || !read_number(p, d))
            return false;
        if (m < 1 || m > 12 || w < 1 || w > 5 || d > 6) return false;
        out.kind = TzChangeDate::Kind::month_week_day;
        out.month = static_cast<int8_t>(m);
        out.week = static_cast<int8_t>(w);
        out.day = static_cast<int16_t>(d);
    } else {
        return false;
    }
    out.seconds = 2 * 3600;
    if (*p == '/') {
        ++p;
        const bool negative = *p == '-';
        if (negative) ++p;
        int seconds = 0;
        if (!read_clock(p, seconds, false)) return false;
        out.seconds = negative ? -seconds : seconds;
    }
    return true;
}

// Seconds since 1970 UTC at which the change of `date` comes in `year`, on a
// clock `east_seconds` ahead of UTC. Years before 1970 count back from it
// (the C library takes them all as 1970, so it keeps no daylight time there).
int64_t change_time(const TzChangeDate& date, int year, int32_t east_seconds) {
    int64_t day = days_since_1970(year, 0, 1);
    switch (date.kind) {
        case TzChangeDate::Kind::julian_no_leap:
            day += date.day - 1 + (date.day >= 60 && is_leap_year(year) ? 1 : 0);
            break;
        case TzChangeDate::Kind::julian:
            day += date.day;
            break;
        case TzChangeDate::Kind::month_week_day: {
            const int month = date.month - 1;
            day += days_before_month(year, month);
            int d = date.day - weekday(year, month, 1);
            if (d < 0) d += 7;
            for (int week = 1; week < date.week && d + 7 < month_length(year, month); ++week) d += 7;
            day += d;
            break;
        }
    }
    return day * 86400 - east_seconds + date.seconds;
}

int64_t floor_div(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

}  // namespace

bool tz_rule_parse(const char* text, TzRule& out) {
    const char* p = text;
    out = TzRule{};
    if (!read_name(p) || !read_offset(p, out.std_east_seconds)) return false;
    out.dst_east_seconds = out.std_east_seconds;
    if (*p == '\0') return true;
    if (!read_name(p)) return false;
    out.has_dst = true;
    if (*p == ',') out.dst_east_seconds = out.std_east_seconds + 3600;
    else if (!read_offset(p, out.dst_east_seconds)) return false;
    return read_change(p, out.start) && read_change(p, out.end) && *p == '\0';
}

LocalTime tz_rule_local(const TzRule& rule, int64_t t) {
    bool dst = false;
    if (rule.has_dst) {
        const int year = date_after_1970(static_cast<long>(floor_div(t, 86400))).year;
        const int64_t start = change_time(rule.start, year, rule.std_east_seconds);
        const int64_t end = change_time(rule.end, year, rule.dst_east_seconds);
        dst = start > end ? t < end || t >= start : t >= start && t < end;
    }
    const int64_t local = t + (dst ? rule.dst_east_seconds : rule.std_east_seconds);
    const int64_t days = floor_div(local, 86400);
    const int64_t seconds = local - days * 86400;
    const CivilDate d = date_after_1970(static_cast<long>(days));
    LocalTime lt;
    lt.year = d.year;
    lt.month = d.month;
    lt.day = d.day;
    lt.hour = static_cast<int>(seconds / 3600);
    lt.minute = static_cast<int>(seconds / 60 % 60);
    lt.second = static_cast<int>(seconds % 60);
    lt.yday = day_of_year(d.year, d.month, d.day);
    lt.wday = static_cast<int>(((days % 7) + 7 + 4) % 7);
    lt.dst = dst;
    return lt;
}
