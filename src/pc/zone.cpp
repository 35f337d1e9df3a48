// IANA zones through cctz: a table of loaded zones, appended under a lock and
// read without one (an entry is complete before the count that shows it).
#include "pc/zone.h"

#include <cctz/time_zone.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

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

cctz::time_zone::absolute_lookup lookup(const ZoneEntry& e, int64_t t) {
    return e.tz.lookup(cctz::time_point<cctz::seconds>(cctz::seconds(t)));
}

bool name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '+';
}

// Whether the zone database holds a file for `name`, where cctz looks (TZDIR,
// or /usr/share/zoneinfo). cctz keeps every name it is asked for, found or not,
// so a name without a file must not reach it: a stream of made-up names would
// grow its table without end.
bool zone_file_present(const char* name) {
    if (std::strcmp(name, "UTC") == 0) return true;   // cctz's own, without a file
    static const std::string dir = [] {
        const char* env = std::getenv("TZDIR");
        return std::string(env && *env ? env : "/usr/share/zoneinfo");
    }();
    std::error_code ec;
    return std::filesystem::is_regular_file(dir + "/" + name, ec);
}

}  // namespace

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

LocalTime zone_local(int16_t zone, int64_t t) {
    const ZoneEntry* e = zone_entry(zone);
    if (!e) return clock_local(t);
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

long zone_offset_west_seconds(int16_t zone, int64_t t) {
    const ZoneEntry* e = zone_entry(zone);
    if (!e) {
        const LocalTime lt = clock_local(t);
        return clock_std_offset_seconds() - (lt.dst ? 3600 : 0);
    }
    return -static_cast<long>(lookup(*e, t).offset);
}

long zone_std_offset_seconds(int16_t zone, int64_t t) {
    const ZoneEntry* e = zone_entry(zone);
    if (!e) return clock_std_offset_seconds();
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
