// The "events" section: the four rows of DayEvents.
#include <string>

#include "tools/output.h"
#include "tools/sections.h"

namespace {

struct TimeField {
    const char* name;
    double DayEvents::*hours;
    double none;   // the hours a day without this event holds
};

const TimeField kTimeFields[] = {
    {"sunrise", &DayEvents::sunrise, 0.0},
    {"sunset", &DayEvents::sunset, 24.0},
    {"moonrise", &DayEvents::moonrise, 0.0},
    {"moonset", &DayEvents::moonset, 24.0},
};

bool happens(const DayEvents& row, const TimeField& f) { return row.*f.hours != f.none; }

// "up" or "down" for a body that stays so all day; null for one that crosses.
const char* all_day_text(AllDay state) {
    return state == AllDay::up ? "up" : state == AllDay::down ? "down" : nullptr;
}

void put_all_day_json(std::string& out, AllDay state) {
    const char* text = all_day_text(state);
    if (!text) {
        out += "null";
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

}  // namespace

void write_events_json(std::string& out, Job& job) {
    const DayEvents* rows = job_events(job);
    out += "[\n";
    for (int i = 0; i < 4; ++i) {
        const DayEvents& row = rows[i];
        out += "    {\"date\": \"";
        out += event_row_date(job, i);
        out += '"';
        for (const TimeField& f : kTimeFields) {
            out += ", \"";
            out += f.name;
            out += "\": ";
            put_double(out, row.*f.hours);
            out += ", \"";
            out += f.name;
            out += "_text\": ";
            if (happens(row, f)) {
                out += '"';
                put_clock_text(out, row.*f.hours);
                out += '"';
            } else {
                out += "null";
            }
        }
        out += ", \"illumination\": ";
        put_float(out, row.illumination);
        out += ", \"closeness\": ";
        put_float(out, row.closeness);
        out += ", \"sun_all_day\": ";
        put_all_day_json(out, row.sun_all_day);
        out += ", \"moon_all_day\": ";
        put_all_day_json(out, row.moon_all_day);
        out += i < 3 ? "},\n" : "}\n";
    }
    out += "  ]";
}

void write_events_csv(std::string& out, Job& job) {
    const DayEvents* rows = job_events(job);
    for (int i = 0; i < 4; ++i) {
        const DayEvents& row = rows[i];
        out += event_row_date(job, i);
        for (const TimeField& f : kTimeFields) {
            out += ',';
            put_double(out, row.*f.hours);
            out += ',';
            if (happens(row, f)) put_clock_text(out, row.*f.hours);
        }
        out += ',';
        put_float(out, row.illumination);
        out += ',';
        put_float(out, row.closeness);
        for (AllDay state : {row.sun_all_day, row.moon_all_day}) {
            out += ',';
            if (const char* text = all_day_text(state)) out += text;
        }
        out += '\n';
    }
}
