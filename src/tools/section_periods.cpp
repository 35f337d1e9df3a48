// The "periods" section: the date's best times, solunar periods and rating.
#include <string>

#include "tools/output.h"
#include "tools/sections.h"

namespace {

const char* kind_name(SolunarKind kind) {
    return kind == SolunarKind::major ? "major" : "minor";
}

const char* event_name(MoonEvent event) {
    switch (event) {
        case MoonEvent::overhead: return "overhead";
        case MoonEvent::underfoot: return "underfoot";
        case MoonEvent::moonrise: return "moonrise";
        case MoonEvent::moonset: return "moonset";
    }
    return "";
}

// `"name": hours, "name_text": "H:MM"` (null for kNoTransit when may_miss).
void json_time(std::string& out, const char* name, double hours, bool may_miss = false) {
    const bool none = may_miss && hours == kNoTransit;
    out += '"';
    out += name;
    out += "\": ";
    if (none) out += "null";
    else put_double(out, hours);
    out += ", \"";
    out += name;
    out += "_text\": ";
    if (none) {
        out += "null";
        return;
    }
    out += '"';
    put_clock_text(out, hours);
    out += '"';
}

// ",hours,H:MM" of a CSV row.
void csv_time(std::string& out, double hours) {
    out += ',';
    put_double(out, hours);
    out += ',';
    put_clock_text(out, hours);
}

}  // namespace

void write_periods_json(std::string& out, Job& job) {
    const DayPeriods& d = job_periods(job);
    out += "{\"rating\": ";
    put_int(out, d.rating);
    out += ", \"peak\": ";
    put_float(out, d.peak_percent);
    out += ", ";
    json_time(out, "moon_overhead", d.transits.upper_hours, true);
    out += ", ";
    json_time(out, "moon_underfoot", d.transits.lower_hours, true);
    out += ",\n    \"best\": [";
    for (int i = 0; i < d.best_count; ++i) {
        const BestTime& b = d.best[i];
        out += i == 0 ? "\n      {" : ",\n      {";
        json_time(out, "start", b.start_hours);
        out += ", ";
        json_time(out, "end", b.end_hours);
        out += ", ";
        json_time(out, "peak", b.peak_hours);
        out += ", \"value\": ";
        put_float(out, b.peak_percent);
        out += '}';
    }
    out += d.best_count ? "\n    ],\n    \"solunar\": [" : "],\n    \"solunar\": [";
    for (int i = 0; i < d.solunar_count; ++i) {
        const SolunarPeriod& s = d.solunar[i];
        out += i == 0 ? "\n      {\"kind\": \"" : ",\n      {\"kind\": \"";
        out += kind_name(s.kind);
        out += "\", \"event\": \"";
        out += event_name(s.event);
        out += "\", ";
        json_time(out, "at", s.event_hours);
        out += ", ";
        json_time(out, "start", s.start_hours);
        out += ", ";
        json_time(out, "end", s.end_hours);
        out += '}';
    }
    out += d.solunar_count ? "\n    ]}" : "]}";
}

void write_periods_csv(std::string& out, Job& job) {
    const DayPeriods& d = job_periods(job);
    const std::string head = event_row_date(job, 1) + "," + std::to_string(d.rating) + ",";
    for (int i = 0; i < d.best_count; ++i) {
        const BestTime& b = d.best[i];
        out += head;
        out += "best,";
        csv_time(out, b.start_hours);
        csv_time(out, b.end_hours);
        csv_time(out, b.peak_hours);
        out += ',';
        put_float(out, b.peak_percent);
        out += '\n';
    }
    for (int i = 0; i < d.solunar_count; ++i) {
        const SolunarPeriod& s = d.solunar[i];
        out += head;
        out += kind_name(s.kind);
        out += ',';
        out += event_name(s.event);
        csv_time(out, s.start_hours);
        csv_time(out, s.end_hours);
        csv_time(out, s.event_hours);
        out += ",\n";
    }
}
