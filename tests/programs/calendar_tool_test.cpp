// quillby-predict --format ics: the feed read back by libical and by Python's
// icalendar gives the system's best times, at the same instants.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "pc/calendar.h"
#include "pc/clock.h"
#include "predict/periods.h"
#include "support/tool_run.h"
#include "support/zone.h"
#include "answers/job.h"
#include "batch/options.h"

namespace {

struct FeedEvent {
    std::string uid;
    long start, end;   // seconds since 1970 UTC
    std::string summary;
    std::string location;
};

bool operator==(const FeedEvent& a, const FeedEvent& b) {
    return a.uid == b.uid && a.start == b.start && a.end == b.end && a.summary == b.summary &&
           a.location == b.location;
}

std::ostream& operator<<(std::ostream& os, const FeedEvent& e) {
    return os << e.uid << " " << e.start << ".." << e.end << " " << e.summary << " @ " << e.location;
}

// The system's best times of `site` on every date of `dates`, as the feed should hold them.
std::vector<FeedEvent> expected_events(const Site& site, const ChartGeometry& geometry,
                                       const std::vector<CivilDate>& dates, const std::string& key,
                                       const std::string& location) {
    std::vector<FeedEvent> events;
    Prediction p;
    for (const CivilDate& date : dates) {
        predict_chart(site, date, geometry, p);
        const DayPeriods d = predict_periods(site, date, geometry, p);
        char ymd[16];
        std::snprintf(ymd, sizeof ymd, "%04d%02d%02d", date.year % 10000, (date.month + 1) % 100, date.day % 100);
        for (int i = 0; i < d.best_count; ++i) {
            const BestTime& b = d.best[i];
            events.push_back({std::string(ymd) + "-" + std::to_string(i + 1) + "-" + key + "@quillby",
                              static_cast<long>(b.start_time), static_cast<long>(b.end_time),
                              "Best time " + std::to_string(static_cast<long>(b.peak_percent + 0.5f)) + "%",
                              location});
        }
    }
    return events;
}

// The events as libical reads them, their times converted to UTC through the
// feed's own VTIMEZONE.
std::vector<FeedEvent> libical_events(const std::string& text, std::string& tzid) {
    std::vector<FeedEvent> events;
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    EXPECT_NE(calendar, nullptr);
    if (!calendar) return events;
    icalcomponent* vtz = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
    EXPECT_NE(vtz, nullptr);
    icaltimezone* zone = icaltimezone_new();
    if (vtz) {
        tzid = icalproperty_get_tzid(icalcomponent_get_first_property(vtz, ICAL_TZID_PROPERTY));
        icaltimezone_set_component(zone, icalcomponent_new_clone(vtz));
    }
    const auto utc = [&](icalproperty* prop) -> long {
        icaltimetype t = icalproperty_get_dtstart(prop);   // DTSTART and DTEND share the value type
        icalparameter* param = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
        if (param) {
            EXPECT_EQ(std::string(icalparameter_get_tzid(param)), tzid);
            return static_cast<long>(icaltime_as_timet_with_zone(t, zone));
        }
        EXPECT_TRUE(icaltime_is_utc(t)) << "a floating time";
        return static_cast<long>(icaltime_as_timet_with_zone(t, icaltimezone_get_utc_timezone()));
    };
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        events.push_back({icalcomponent_get_uid(e),
                          utc(icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY)),
                          utc(icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY)),
                          icalcomponent_get_summary(e), icalcomponent_get_location(e)});
    }
    icaltimezone_free(zone, 1);
    icalcomponent_free(calendar);
    return events;
}

// The events as Python's icalendar reads them.
std::vector<FeedEvent> python_events(const std::string& text) {
    const std::string path = testing::TempDir() + "quillby_feed_" + std::to_string(getpid()) + ".ics";
    std::ofstream(path, std::ios::binary) << text;
    const ToolRun run = run_command("/usr/bin/python3 '" QB_SOURCE_DIR "/tests/programs/read_ics.py' < '" + path + "'");
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<FeedEvent> events;
    size_t at = 0;
    while (at < run.out.size()) {
        const size_t end = run.out.find('\n', at);
        std::vector<std::string> f;
        for (size_t s = at;;) {
            const size_t tab = run.out.find('\t', s);
            if (tab == std::string::npos || tab > end) {
                f.push_back(run.out.substr(s, end - s));
                break;
            }
            f.push_back(run.out.substr(s, tab - s));
            s = tab + 1;
        }
        if (f.size() == 5) events.push_back({f[0], std::atol(f[1].c_str()), std::atol(f[2].c_str()), f[3], f[4]});
        at = end + 1;
    }
    return events;
}

// The same events in the same order; the first that differs is shown.
void expect_same(const std::vector<FeedEvent>& got, const std::vector<FeedEvent>& want, const char* reader) {
    EXPECT_EQ(got.size(), want.size()) << reader;
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
        if (got[i] == want[i]) continue;
        ADD_FAILURE() << reader << " reads event " << i << " as " << got[i] << "; the system has " << want[i];
        return;
    }
}

// Under the zone rule the tool runs with (TZ unset).
class CalendarTool : public DefaultZoneTest {
protected:
    // Runs the tool with `args` (a feed of one place), reads the feed both
    // ways and checks both against the model's best times of the request's
    // place and dates. Returns how many events there are.
    size_t check_feed(const std::vector<std::string>& args, const std::string& key, const std::string& location,
                      const std::string& want_tzid) {
        BatchRequest req;
        std::string error;
        EXPECT_TRUE(parse_batch_request(args, req, error)) << error;
        const PlaceRecord target = query_place(req.query);
        const auto expected =
            expected_events(target.site, query_geometry(req.query, target), req.query.dates, key, location);

        const ToolRun run = run_tool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        std::string tzid;
        expect_same(libical_events(run.out, tzid), expected, "libical");
        EXPECT_EQ(tzid, want_tzid);
        expect_same(python_events(run.out), expected, "icalendar");
        std::set<std::string> uids;
        for (const FeedEvent& e : expected) uids.insert(e.uid);
        EXPECT_EQ(uids.size(), expected.size());
        // Made again, the feed is the same: calendars update its events.
        EXPECT_EQ(run_tool(args).out, run.out);
        return expected.size();
    }
};

}  // namespace

TEST_F(CalendarTool, AYearOfAPlaceReadBackTwoWays) {
    // Both changes of the clocks; 30 October has a best time that begins in
    // the hour that repeats.
    const size_t events = check_feed({"--at", "4016,7653", "--date", "01-01..12-31", "--format", "ics"},
                                     "4016n7653w-z5", "40\u00b016' N, 76\u00b053' W", "America/New_York");
    EXPECT_GT(events, 500u);
}

TEST_F(CalendarTool, AStationWithItsTideOnOneDate) {
    const size_t events = check_feed({"--station", "Breakwater Harbor", "--date", "06-21", "--format", "ics"},
                                     "3847n7507w-breakwater-harbor-tide", "Breakwater Harbor", "America/New_York");
    EXPECT_EQ(events, 2u);
}

TEST_F(CalendarTool, AStationInItsOwnZoneOverTheChangeOfClocks) {
    const size_t events = check_feed({"--station-id", "777", "--date", "04-01..04-04", "--format", "ics"},
                                     "4736n12220w-seattle-tide", "Seattle, WA",
                                     "America/Los_Angeles");
    EXPECT_GT(events, 3u);
}

// A best time is an instant at the site: told in another clock (the hours of
// another zone for --at, --tz, a TZ of another zone) the feed holds the same
// instants, read either way. The dates have no best time at midnight in either
// zone (a span cut at one day's end is cut an hour away in the other).
TEST_F(CalendarTool, TheSameInstantsInEveryClock) {
    const std::string tool = "'" QB_BINARY_DIR "/quillby-predict' --date 06-22..06-24 --format ics --at ";
    const auto times = [](const std::vector<FeedEvent>& events) {
        std::vector<std::string> out;
        for (const FeedEvent& e : events)
            out.push_back(std::to_string(e.start) + ".." + std::to_string(e.end) + " " + e.summary);
        return out;
    };
    std::string tzid;
    const auto reference = times(libical_events(run_command("env -u TZ " + tool + "4016,7653").out, tzid));
    ASSERT_GE(reference.size(), 4u);
    const std::pair<const char*, const char*> clocks[] = {
        {"zone 6", "env -u TZ " },
        {"--tz America/Chicago", "env -u TZ "},
        {"TZ America/Chicago", "env TZ=America/Chicago "},
        {"a TZ rule east of UTC", "env TZ=CET-1CEST,M3.5.0,M10.5.0/3 "},
    };
    const char* places[] = {"4016,7653,6", "4016,7653 --tz America/Chicago", "4016,7653", "4016,7653"};
    for (size_t i = 0; i < std::size(clocks); ++i) {
        const ToolRun run = run_command(clocks[i].second + tool + places[i]);
        ASSERT_EQ(run.status, 0) << clocks[i].first << ": " << run.err;
        EXPECT_EQ(times(libical_events(run.out, tzid)), reference) << clocks[i].first << ", libical, " << tzid;
        EXPECT_EQ(times(python_events(run.out)), reference) << clocks[i].first << ", icalendar, " << tzid;
    }
}

TEST_F(CalendarTool, Refusals) {
    const std::vector<std::vector<std::string>> cases = {
        {"--all-places", "--date", "06-21", "--format", "ics"},
        {"--at", "4016,7653", "--date", "06-21", "--format", "ics", "--what", "periods"},
        {"--at", "4016,7653", "--date", "12-01..01-31", "--format", "ics"},   // past the year's end
        {"--list-places", "--format", "ics"},
        {"--at", "4016,7653", "--nearest-station", "--format", "ics"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& a : args) shown += a + " ";
        const ToolRun run = run_tool(args);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        ASSERT_FALSE(run.err.empty()) << shown;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << ": " << run.err;
    }
}
