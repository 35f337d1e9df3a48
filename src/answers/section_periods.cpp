// The "periods" section: the date's best times, solunar periods and rating.
#include <string>

#include "answers/csv.h"
#include "answers/json.h"
#include "answers/sections.h"

namespace {

const char* kind_name(SolunarKind kind) {
    // Whatever is not major reads as minor.
    return kind == SolunarKind::major ? "major" : "minor";
}

const char* event_name(MoonEvent event) {
    switch (event) {
        case MoonEvent::overhead: return "overhead";
        case MoonEvent::underfoot: return "underfoot";
        case MoonEvent::moonrise: return "moonrise";
        case MoonEvent::moonset: return "moonset";
    }
    // Reached only by a value outside the four cases; the writers then get an empty text rather
    // than a null pointer.
    return "";
}

}  // namespace

void write_periods_json(std::string& out, Job& job) {
    const DayPeriods& d = job_periods(job);
    JsonObject o(out);
    // A transit equal to kNoTransit is still passed on, with true as the flag that the day has
    // none.
    o.integer("rating", d.rating)
        .number("peak", d.peak_percent)
        .hours("moon_overhead", d.transits.upper_hours, d.transits.upper_hours == kNoTransit)
        .hours("moon_underfoot", d.transits.lower_hours, d.transits.lower_hours == kNoTransit);
    // key hands back the string to append the value to, so the array must be closed before o
    // writes its next member.
    std::string& best = o.next_line("\n    ").key("best");
    best += '[';
    for (int i = 0; i < d.best_count; ++i) {
        const BestTime& b = d.best[i];
        best += i == 0 ? "\n      " : ",\n      ";
        // The object is a temporary that ends with this statement, before the next separator or
        // the closing bracket is appended.
        JsonObject(best)
            .hours("start", b.start_hours)
            .hours("end", b.end_hours)
            .hours("peak", b.peak_hours)
            .number("value", b.peak_percent);
    }
    // With no best times this gives "[]" on one line; otherwise the bracket closes on a line of
    // its own.
    best += d.best_count ? "\n    ]" : "]";
    std::string& solunar = o.next_line("\n    ").key("solunar");
    solunar += '[';
    for (int i = 0; i < d.solunar_count; ++i) {
        const SolunarPeriod& s = d.solunar[i];
        solunar += i == 0 ? "\n      " : ",\n      ";
        JsonObject(solunar)
            .text("kind", kind_name(s.kind))
            .text("event", event_name(s.event))
            .hours("at", s.event_hours)
            .hours("start", s.start_hours)
            .hours("end", s.end_hours);
    }
    solunar += d.solunar_count ? "\n    ]" : "]";
}

void write_periods_csv(std::string& out, Job& job) {
    // The rating is written only as a cell of these rows, so a date with neither best times nor
    // solunar periods yields no CSV output at all.
    const DayPeriods& d = job_periods(job);
    const std::string date = event_row_date(job, 1);
    for (int i = 0; i < d.best_count; ++i) {
        const BestTime& b = d.best[i];
        // A best time has no moon event, so that cell stays empty and the last one holds the
        // value; solunar rows do the reverse.
        CsvRow(out)
            .raw(date)
            .integer(d.rating)
            .raw("best")
            .empty()
            .hours(b.start_hours)
            .hours(b.end_hours)
            .hours(b.peak_hours)
            .number(b.peak_percent);
    }
    for (int i = 0; i < d.solunar_count; ++i) {
        const SolunarPeriod& s = d.solunar[i];
        // The event's own hour goes last, under the "at" columns of the header, though the JSON
        // puts it before start and end.
        CsvRow(out)
            .raw(date)
            .integer(d.rating)
            .raw(kind_name(s.kind))
            .raw(event_name(s.event))
            .hours(s.start_hours)
            .hours(s.end_hours)
            .hours(s.event_hours)
            .empty();
    }
}
