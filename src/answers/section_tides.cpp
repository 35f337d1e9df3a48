// The section "tides": the date's highs and lows of a tide station, each with
// its clock time to the minute, its instant in ISO 8601 with the clock's UTC
// offset, its height in the job's unit, high or low, the datum and the
// zone's abbreviation at that instant.
#include <cstdio>
#include <string>

#include "answers/csv.h"
#include "answers/json.h"
#include "answers/sections.h"
#include "pc/zone.h"
#include "places/stations.h"
#include "predict/tide_table.h"

namespace {

// What the coastal stations' tables measure from.
constexpr const char* kCoastalDatum = "chart datum";

struct TideRow {
    std::string time;     // "4:31"
    std::string at;       // "2026-06-21T04:31-04:00"
    std::string height;   // in the job's unit: hundredths of a foot, millimetres
    bool high;
    std::string zone;     // "EDT"
};

const char* unit_text(TideUnit u) { return u == TideUnit::feet ? "ft" : "m"; }

const char* datum_of(const Job& job) {
    return job.place->station_id > 0 ? tide_stations[job.place->station_id - 1].datum : kCoastalDatum;
}

TideRow tide_row(const TideTableEntry& e, const ClockRule& clock, TideUnit units) {
    const LocalTime l = clock_local(clock, e.time);
    const long east = -clock_offset_west_seconds(clock, e.time);
    const long a = east < 0 ? -east : east;
    char at[96], time[32];
    std::snprintf(at, sizeof at, "%04d-%02d-%02dT%02d:%02d%c%02ld:%02ld", l.year, l.month + 1, l.day, l.hour,
                  l.minute, east < 0 ? '-' : '+', a / 3600, a % 3600 / 60);
    std::snprintf(time, sizeof time, "%d:%02d", l.hour, l.minute);
    char height[48];
    std::snprintf(height, sizeof height, units == TideUnit::feet ? "%.2f" : "%.3f", height_in(e.height_m, units));
    return {time, at, height, e.high, clock_abbreviation(clock, e.time)};
}

std::vector<TideRow> tide_rows(const Job& job) {
    const ClockRule clock = site_clock_rule(job.place->site.zone, job.date.year);
    std::vector<TideRow> rows;
    for (const TideTableEntry& e : site_tide_table(job.place->site, job.date)) rows.push_back(tide_row(e, clock, job.units));
    return rows;
}

}  // namespace

void write_tides_json(std::string& out, Job& job) {
    JsonObject o(out);
    o.text("units", unit_text(job.units)).text("datum", datum_of(job));
    std::string& list = o.key("extremes");
    list += '[';
    bool first = true;
    for (const TideRow& r : tide_rows(job)) {
        list += first ? "\n    " : ",\n    ";
        first = false;
        JsonObject(list).text("time", r.time).text("at", r.at).raw("height", r.height).text(
            "type", r.high ? "high" : "low").text("zone", r.zone);
    }
    list += first ? "]" : "\n  ]";
}

void write_tides_csv(std::string& out, Job& job) {
    const std::string date = event_row_date(job, 1);
    for (const TideRow& r : tide_rows(job))
        CsvRow(out).raw(date).raw(r.time).raw(r.at).raw(r.height).raw(unit_text(job.units)).raw(
            r.high ? "high" : "low").text(datum_of(job)).text(r.zone);
}
