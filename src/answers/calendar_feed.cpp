#include "answers/calendar_feed.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "astro/chart_clock.h"
#include "astro/timecalc.h"
#include "pc/clock.h"
#include "pc/cp437.h"
#include "pc/zone.h"
#include "predict/periods.h"
#include "answers/formats.h"

namespace {

// When the best-time rules last changed: every event's DTSTAMP, so that the
// same request gives the same bytes. A later stamp tells calendars that
// subscribed to a feed that its events changed.
constexpr int64_t kRulesRevised = 1797897600;   // 2026-12-22 00:00 UTC
constexpr int kZoneProbeSeconds = 6 * 3600;     // clocks change at most once in 6 hours
constexpr int kMaxDaylightDays = 400;           // how far back standard time is looked for

// The clock the feed is told in: the chart's clock, whose instants stand
// for the site's `shift` seconds later (site_clock_shift_seconds).
struct FeedClock {
    ClockRule chart;
    int64_t shift;
};

// Seconds the feed's clock is ahead of UTC at the site's instant t (negative
// in the west).
int64_t utc_offset_seconds(const FeedClock& clock, int64_t t) {
    const int64_t chart_t = t - clock.shift;
    const LocalTime lt = clock_local(clock.chart, chart_t);
    const int64_t local = int64_t{86400} * days_since_1970(lt.year, lt.month, lt.day) + lt.hour * 3600 +
                          lt.minute * 60 + lt.second;
    return local - t;
}

// The broken-down time of seconds since 1970 taken as UTC, floating.
icaltimetype time_fields(int64_t seconds) {
    icaltimetype tt = icaltime_null_time();
    const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const int64_t rest = seconds - days * 86400;
    const CivilDate d = date_after_1970(static_cast<long>(days));
    tt.year = d.year;
    tt.month = d.month + 1;
    tt.day = d.day;
    tt.hour = static_cast<int>(rest / 3600);
    tt.minute = static_cast<int>(rest / 60 % 60);
    tt.second = static_cast<int>(rest % 60);
    return tt;
}

icaltimetype utc_time(int64_t seconds) {
    icaltimetype tt = time_fields(seconds);
    tt.zone = icaltimezone_get_utc_timezone();
    return tt;
}

// The TZID of the chart's clock: its IANA zone; for the PC clock TZ as the
// user set it (without a leading ':'; a rule such as "CET-1CEST,M3.5.0,M10.5.0/3"
// with its other characters as '_'), else the zone whose rule of the year the
// clock keeps with TZ unset.
std::string clock_zone_id(const ClockRule& clock) {
    if (clock.kind == ClockRule::Kind::zone) return zone_name(clock.zone);
    const int year = clock.year;
    const char* tz = clock.kind == ClockRule::Kind::user_tz ? clock_user_tz() : nullptr;
    if (!tz || !*tz || std::strcmp(tz, clock_us_eastern_rule(year)) == 0)
        return year < 1967 ? "EST" : "America/New_York";
    std::string id = tz[0] == ':' ? tz + 1 : tz;
    if (!zone_name_valid(id.c_str()))
        for (char& c : id)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') c = '_';
    return id;
}

// A change of the feed's clock: at onset (UTC) from one offset to another.
struct Observance {
    int64_t onset;
    int64_t offset_from, offset_to;
    bool dst;
};

// The feed clock's offset at `from`, then each change of it until `to`. A
// range that begins in daylight time begins at the last day of standard time
// before it, which readers measure daylight time from.
std::vector<Observance> clock_observances(const FeedClock& clock, int64_t from, int64_t to) {
    const auto daylight = [&](int64_t t) { return clock_local(clock.chart, t - clock.shift).dst; };
    const auto observance = [&](int64_t onset, int64_t offset_from, int64_t offset_to) {
        return Observance{onset, offset_from, offset_to, daylight(onset)};
    };
    for (int day = 0; day < kMaxDaylightDays && daylight(from); ++day) from -= 86400;
    int64_t offset = utc_offset_seconds(clock, from);
    std::vector<Observance> changes = {observance(from, offset, offset)};
    for (int64_t t = from; t < to; t += kZoneProbeSeconds) {
        const int64_t next = utc_offset_seconds(clock, t + kZoneProbeSeconds);
        if (next == offset) continue;
        int64_t lo = t, hi = t + kZoneProbeSeconds;   // lo on the old offset, hi on the new
        while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            (utc_offset_seconds(clock, mid) == offset ? lo : hi) = mid;
        }
        changes.push_back(observance(hi, offset, next));
        offset = next;
    }
    return changes;
}

// "+05" or "-06": hours ahead of UTC.
std::string signed_hours(int64_t offset_seconds) {
    const int64_t hours = (offset_seconds < 0 ? -offset_seconds : offset_seconds) / 3600;
    return std::string(offset_seconds < 0 ? "-" : "+") + (hours < 10 ? "0" : "") + std::to_string(hours);
}

// The TZID of the feed's clock: the chart clock's; where the site's hours are
// those of another zone (a shift), the site's standard time as "UTC-06", with
// "_daylight_time_as_" and the chart clock's TZID when it keeps daylight time.
std::string feed_zone_id(const FeedClock& clock, const Site& site, const std::vector<Observance>& changes) {
    const std::string chart_id = clock_zone_id(clock.chart);
    if (clock.shift == 0) return chart_id;
    std::string id = "UTC" + signed_hours(-int64_t{site.time_zone_hours} * 3600);
    const bool daylight = changes.size() > 1 || changes.front().dst;
    if (daylight) id += "_daylight_time_as_" + chart_id;
    return id;
}

// The VTIMEZONE `id` of the clock's changes.
icalcomponent* zone_component(const std::string& id, const std::vector<Observance>& changes) {
    icalcomponent* vtimezone = icalcomponent_new(ICAL_VTIMEZONE_COMPONENT);
    icalcomponent_add_property(vtimezone, icalproperty_new_tzid(id.c_str()));
    for (const Observance& c : changes) {
        icalcomponent* o = icalcomponent_new(c.dst ? ICAL_XDAYLIGHT_COMPONENT : ICAL_XSTANDARD_COMPONENT);
        icalcomponent_add_property(o, icalproperty_new_dtstart(time_fields(c.onset + c.offset_from)));
        icalcomponent_add_property(o, icalproperty_new_tzoffsetfrom(static_cast<int>(c.offset_from)));
        icalcomponent_add_property(o, icalproperty_new_tzoffsetto(static_cast<int>(c.offset_to)));
        icalcomponent_add_component(vtimezone, o);
    }
    return vtimezone;
}

// DTSTART or DTEND of an instant: the local time with the TZID, or UTC where
// the local time names two instants (the repeated hour when the clocks go
// back), which readers resolve differently.
icalproperty* event_time(icalproperty* (*make)(icaltimetype), const FeedClock& clock, int64_t t,
                         const std::string& id) {
    const int64_t offset = utc_offset_seconds(clock, t);
    const int64_t local = t + offset;
    for (int64_t probe : {t - 2 * 3600, t + 2 * 3600}) {
        const int64_t other = utc_offset_seconds(clock, probe);
        if (other != offset && utc_offset_seconds(clock, local - other) == other) return make(utc_time(t));
    }
    icalproperty* p = make(time_fields(local));
    icalproperty_add_parameter(p, icalparameter_new_tzid(id.c_str()));
    return p;
}

// The place's name in UTF-8.
std::string place_name(const PlaceRecord& target) {
    char title[32];
    place_title(target, title);
    std::string name;
    for (const char* c = title; *c; ++c) {
        char bytes[4];
        name.append(bytes, static_cast<size_t>(cp437_to_utf8(static_cast<uint8_t>(*c), bytes)));
    }
    return name;
}

// The place's part of the UIDs: its coordinates, its name in lower-case
// letters and digits, and whether its tide is in the curve.
std::string place_key(const PlaceRecord& target, const ChartGeometry& geometry) {
    const int lat = target.site.latitude_ddmm, lon = target.site.longitude_ddmm;
    std::string key = std::to_string(lat < 0 ? -lat : lat) + (lat < 0 ? "s" : "n") +
                      std::to_string(lon < 0 ? -lon : lon) + (lon < 0 ? "e" : "w");
    if (target.name) {
        key += '-';
        for (const char* c = target.name; *c; ++c) {
            const unsigned char ch = static_cast<unsigned char>(*c);
            if (std::isalnum(ch)) key += static_cast<char>(std::tolower(ch));
            else if (key.back() != '-') key += '-';
        }
        while (key.back() == '-') key.pop_back();
    } else {
        key += "-z" + std::to_string(target.site.time_zone_hours);
    }
    if (tide_shown(geometry) && site_has_tide(target.site)) key += "-tide";
    return key;
}

std::string percent_text(float percent) {
    return std::to_string(static_cast<long>(percent + 0.5f)) + "%";
}

std::string clock_text(double hours) {
    std::string text;
    put_clock_text(text, hours);
    return text;
}

// The VEVENT of best time `index` (0-based) of the job's date.
icalcomponent* best_time_event(Job& job, int index, const FeedClock& clock, const std::string& zone,
                               const std::string& location, const std::string& key) {
    const DayPeriods& d = job_periods(job);
    const BestTime& b = d.best[index];
    const CivilDate& date = job.date;
    std::string day = iso_date(date.year, date.month + 1, date.day);
    day.erase(std::remove(day.begin(), day.end(), '-'), day.end());
    const std::string uid = day + "-" + std::to_string(index + 1) + "-" + key + "@quillby";
    const std::string summary = "Best time " + percent_text(b.peak_percent);
    const std::string description = "Activity peaks at " + clock_text(b.peak_hours) + " (" +
                                    percent_text(b.peak_percent) + "). Day rating " +
                                    std::to_string(d.rating) + " of 5.";

    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(utc_time(kRulesRevised)));
    icalcomponent_add_property(event, event_time(icalproperty_new_dtstart, clock, b.start_time, zone));
    icalcomponent_add_property(event, event_time(icalproperty_new_dtend, clock, b.end_time, zone));
    icalcomponent_add_property(event, icalproperty_new_summary(summary.c_str()));
    icalcomponent_add_property(event, icalproperty_new_location(location.c_str()));
    const Site& s = job.place->site;
    icalgeotype geo = {ddmm_degrees(s.latitude_ddmm), -ddmm_degrees(s.longitude_ddmm)};
    icalcomponent_add_property(event, icalproperty_new_geo(geo));
    icalcomponent_add_property(event, icalproperty_new_description(description.c_str()));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return event;
}

}  // namespace

bool write_calendar_feed(std::string& out, const PlaceRecord& target, const ChartGeometry& geometry,
                         const std::vector<CivilDate>& dates, std::string& error) {
    if (dates.empty()) {
        error = "no dates for the calendar";
        return false;
    }
    const ClockRule chart = site_clock_rule(target.site.zone, dates.front().year);
    const FeedClock clock = {chart, site_clock_shift_seconds(target.site, chart)};
    const std::string location = place_name(target);
    const std::string key = place_key(target, geometry);
    const std::string name = "Quillby best times: " + location;

    icalcomponent* calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Quillby//quillby-predict//EN"));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendar, icalproperty_new_name(name.c_str()));
    icalproperty* calname = icalproperty_new_x(name.c_str());
    icalproperty_set_x_name(calname, "X-WR-CALNAME");
    icalcomponent_add_property(calendar, calname);
    // The offsets from the day before the first date to the day after the last.
    const int64_t from = chart_day_start_time(dates.front(), chart) + clock.shift - 86400;
    const int64_t to = chart_day_start_time(dates.back(), chart) + clock.shift + 2 * 86400;
    const std::vector<Observance> changes = clock_observances(clock, from, to);
    const std::string zone = feed_zone_id(clock, target.site, changes);
    icalcomponent_add_component(calendar, zone_component(zone, changes));

    Job job;
    for (const CivilDate& date : dates) {
        job_start(job, target, date, geometry);
        const DayPeriods& d = job_periods(job);
        for (int i = 0; i < d.best_count; ++i)
            icalcomponent_add_component(calendar, best_time_event(job, i, clock, zone, location, key));
    }
    char* text = icalcomponent_as_ical_string_r(calendar);
    icalcomponent_free(calendar);
    if (!text) {
        error = std::string("the calendar could not be written: ") + icalerror_strerror(icalerrno);
        return false;
    }
    out += text;
    icalmemory_free_buffer(text);
    return true;
}

bool write_calendar_feed(const Query& query, OutputSink& sink, Problem& problem) {
    const PlaceRecord target = query_place(query);
    std::string error;
    if (!write_calendar_feed(sink.text, target, query_geometry(query, target), query.dates, error)) {
        problem = {Field::none, error};
        return false;
    }
    return sink_flush(sink);
}
