// IANA zones through cctz: a table of loaded zones, appended under a lock and
// read without one (an entry is complete before the count that shows it).
#include "pc/zone.h"

#include <cctz/time_zone.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "pc/tz_rule.h"

namespace {

// More than the names of a zone database (about 1,300 with posix/ and right/),
// so that asking for many zones never shuts one out.
constexpr int kMaxZones = 2048;
constexpr size_t kMaxNameLength = 64;

struct ZoneEntry {
    std::string name;
    cctz::time_zone tz;
};

struct ZoneTable {
    std::mutex lock;                  // held while a zone is looked up or added
    std::atomic<int> count{1};        // entries 1 .. count-1 are loaded; 0 is the PC clock
    ZoneEntry entry[kMaxZones];
};

ZoneTable& zones() {
    static ZoneTable table;
    return table;
}

const ZoneEntry* zone_entry(int16_t zone) {
    ZoneTable& z = zones();
    if (zone <= 0 || zone >= z.count.load(std::memory_order_acquire)) return nullptr;
    return &z.entry[zone];
}

// The US Eastern rule of `year`, read once from its text.
const TzRule& us_eastern(int year) {
    struct Parsed {
        const char* text;
        TzRule rule;
    };
    static const std::vector<Parsed> rules = [] {
        std::vector<Parsed> all;
        for (int y = 1900; y <= 2100; ++y) {
            const char* text = clock_us_eastern_rule(y);
            bool known = false;
            for (const Parsed& p : all) known = known || p.text == text;
            if (known) continue;
            Parsed p{text, {}};
            if (!tz_rule_parse(text, p.rule)) std::abort();   // our own texts: the program's fault
            all.push_back(p);
        }
        return all;
    }();
    const char* text = clock_us_eastern_rule(year);
    for (const Parsed& p : rules)
        if (p.text == text) return p.rule;
    return rules.back().rule;
}

cctz::time_zone::absolute_lookup lookup(const ZoneEntry& e, int64_t t) {
    return e.tz.lookup(cctz::time_point<cctz::seconds>(cctz::seconds(t)));
}

bool name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '+';
}

// Whether the zone database holds a file for `name`, where cctz looks.
// cctz keeps every name it is asked for, found or not, so a name without a
// file must not reach it: a stream of made-up names would grow its table
// without end.
bool zone_file_present(const char* name) {
    if (std::strcmp(name, "UTC") == 0) return true;   // cctz's own, without a file
    std::error_code ec;
    return std::filesystem::is_regular_file(zone_database_dir() + "/" + name, ec);
}

}  // namespace

const std::string& zone_database_dir() {
    static const std::string dir = [] {
        const char* env = std::getenv("TZDIR");
        return std::string(env && *env ? env : "/usr/share/zoneinfo");
    }();
    return dir;
}

bool zone_name_valid(const char* name) {
    const size_t n = std::strlen(name);
    if (n == 0 || n > kMaxNameLength) return false;
    size_t start = 0;
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && name[i] != '/') {
            if (!name_char(name[i])) return false;
            continue;
        }
        const size_t len = i - start;
        if (len == 0) return false;
        if (len <= 2 && std::strncmp(name + start, "..", len) == 0) return false;
        start = i + 1;
    }
    return true;
}

int16_t zone_find(const char* name) {
    if (!zone_name_valid(name)) return -1;
    ZoneTable& z = zones();
    std::lock_guard<std::mutex> hold(z.lock);
    const int count = z.count.load(std::memory_order_relaxed);
    for (int i = 1; i < count; ++i)
        if (z.entry[i].name == name) return static_cast<int16_t>(i);
    if (count >= kMaxZones || !zone_file_present(name)) return -1;
    cctz::time_zone tz;
    if (!cctz::load_time_zone(name, &tz)) return -1;
    z.entry[count].name = name;
    z.entry[count].tz = tz;
    z.count.store(count + 1, std::memory_order_release);
    return static_cast<int16_t>(count);
}

const char* zone_name(int16_t zone) {
    const ZoneEntry* e = zone_entry(zone);
    return e ? e->name.c_str() : "";
}

ClockRule pc_clock_rule(int year) {
    ClockRule c;
    c.kind = clock_user_tz() ? ClockRule::Kind::user_tz : ClockRule::Kind::us_eastern;
    c.year = static_cast<int16_t>(year);
    return c;
}

ClockRule site_clock_rule(int16_t zone, int year) {
    if (zone == kPcClockZone) return pc_clock_rule(year);
    ClockRule c;
    c.kind = ClockRule::Kind::zone;
    c.year = static_cast<int16_t>(year);
    c.zone = zone;
    return c;
}

LocalTime clock_local(const ClockRule& clock, int64_t t) {
    switch (clock.kind) {
        case ClockRule::Kind::us_eastern: return tz_rule_local(us_eastern(clock.year), t);
        case ClockRule::Kind::user_tz: return clock_user_tz_local(t);
        case ClockRule::Kind::zone: break;
    }
    const ZoneEntry* e = zone_entry(clock.zone);
    if (!e) return tz_rule_local(us_eastern(clock.year), t);
    const cctz::time_zone::absolute_lookup al = lookup(*e, t);
    const cctz::civil_second cs = al.cs;
    LocalTime lt;
    lt.year = static_cast<int>(cs.year());
    lt.month = cs.month() - 1;
    lt.day = cs.day();
    lt.hour = cs.hour();
    lt.minute = cs.minute();
    lt.second = cs.second();
    lt.yday = cctz::get_yearday(cctz::civil_day(cs)) - 1;
    lt.wday = (static_cast<int>(cctz::get_weekday(cctz::civil_day(cs))) + 1) % 7;   // cctz counts from Monday
    lt.dst = al.is_dst;
    return lt;
}

std::string clock_abbreviation(const ClockRule& clock, int64_t t) {
    const ZoneEntry* e = clock.kind == ClockRule::Kind::zone ? zone_entry(clock.zone) : nullptr;
    if (e) return lookup(*e, t).abbr;
    if (clock.kind != ClockRule::Kind::user_tz) return clock_local(clock, t).dst ? "EDT" : "EST";
    const long east = -clock_offset_west_seconds(clock, t);
    char text[48];
    const long a = east < 0 ? -east : east;
    if (a % 3600 == 0) std::snprintf(text, sizeof text, "%c%02ld", east < 0 ? '-' : '+', a / 3600);
    else std::snprintf(text, sizeof text, "%c%02ld%02ld", east < 0 ? '-' : '+', a / 3600, a % 3600 / 60);
    return text;
}

long clock_offset_west_seconds(const ClockRule& clock, int64_t t) {
    const ZoneEntry* e = clock.kind == ClockRule::Kind::zone ? zone_entry(clock.zone) : nullptr;
    if (!e) return clock_std_offset_seconds(clock, t) - (clock_local(clock, t).dst ? 3600 : 0);
    return -static_cast<long>(lookup(*e, t).offset);
}

long clock_std_offset_seconds(const ClockRule& clock, int64_t t) {
    switch (clock.kind) {
        case ClockRule::Kind::us_eastern: return -us_eastern(clock.year).std_east_seconds;
        case ClockRule::Kind::user_tz: return clock_user_tz_std_offset_seconds();
        case ClockRule::Kind::zone: break;
    }
    const ZoneEntry* e = zone_entry(clock.zone);
    if (!e) return -us_eastern(clock.year).std_east_seconds;
    const cctz::time_zone::absolute_lookup here = lookup(*e, t);
    if (!here.is_dst) return -static_cast<long>(here.offset);
    // The standard time nearest in time, a month or more away.
    constexpr int64_t kMonth = 30 * 86400;
    for (int k = 1; k <= 12; ++k) {
        for (int64_t dt : {k * kMonth, -k * kMonth}) {
            const cctz::time_zone::absolute_lookup other = lookup(*e, t + dt);
            if (!other.is_dst) return -static_cast<long>(other.offset);
        }
    }
    return -static_cast<long>(here.offset) + 3600;
}
