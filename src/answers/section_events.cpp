// The "events" section: the four rows of DayEvents.
#include <string>

#include "answers/csv.h"
#include "answers/json.h"
#include "answers/sections.h"

namespace {

// Ties a number key and a text key to one member of DayEvents, so both writers walk a single list
// instead of naming each event by hand.
struct TimeField {
    const char* name;
    const char* text_name;
    double DayEvents::*hours;
    double none;   // the hours a day without this event holds
};

// The CSV writer fills its columns in this order, so it has to match the events header in
// sections.cpp.
const TimeField kTimeFields[] = {
    {"sunrise", "sunrise_text", &DayEvents::sunrise, 0.0},
    {"sunset", "sunset_text", &DayEvents::sunset, 24.0},
    {"moonrise", "moonrise_text", &DayEvents::moonrise, 0.0},
    {"moonset", "moonset_text", &DayEvents::moonset, 24.0},
};

// The comparison is exact: a moonset of 24.0 counts as no event, while a moonset of 0.0 counts as
// one.
bool happens(const DayEvents& row, const TimeField& f) { return row.*f.hours != f.none; }

// "up" or "down" for a body that stays so all day; null for one that crosses.
const char* all_day_text(AllDay state) {
    return state == AllDay::up ? "up" : state == AllDay::down ? "down" : nullptr;
}

}  // namespace

void write_events_json(std::string& out, Job& job) {
    const DayEvents* rows = job_events(job);
    out += "[\n";
    for (int i = 0; i < 4; ++i) {
        const DayEvents& row = rows[i];
        out += "    ";
        {
            // The inner braces end the object before the separator is appended to out.
            JsonObject o(out);
            o.text("date", event_row_date(job, i));
            for (const TimeField& f : kTimeFields) {
                o.number(f.name, row.*f.hours);
                // A missing moonrise gives the number 0.0 and a null text, so the keys are the
                // same in all four rows.
                if (happens(row, f)) o.clock(f.text_name, row.*f.hours);
                else o.null(f.text_name);
            }
            o.number("illumination", row.illumination)
                .number("closeness", row.closeness)
                .text("sun_all_day", all_day_text(row.sun_all_day))
                .text("moon_all_day", all_day_text(row.moon_all_day));
        }
        out += i < 3 ? ",\n" : "\n";
    }
    out += "  ]";
}

void write_events_csv(std::string& out, Job& job) {
    const DayEvents* rows = job_events(job);
    for (int i = 0; i < 4; ++i) {
        const DayEvents& row = rows[i];
        CsvRow r(out);
        r.raw(event_row_date(job, i));
        for (const TimeField& f : kTimeFields) r.hours(row.*f.hours, !happens(row, f));
        r.number(row.illumination).number(row.closeness);
        for (AllDay state : {row.sun_all_day, row.moon_all_day}) {
            // The empty cell holds the column's place when the body does cross the horizon that
            // day.
            if (const char* text = all_day_text(state)) r.raw(text);
            else r.empty();
        }
    }
}
