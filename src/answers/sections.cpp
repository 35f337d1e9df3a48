/*
 * Keeps one table that ties each section's name to its help line, flags, CSV headers and pair of
 * writers, and answers questions from it. A query's names pass through requested_sections, which
 * returns pointers into the table in output order, for a caller to run the writers from. The table
 * is constant and lives as long as the program, so those pointers never need freeing. A header
 * must list its columns in the order the section's CSV writer fills them, as nothing here checks
 * the two against each other.
 */
#include "answers/sections.h"

#include <cstring>
#include <iterator>

namespace {

// Every section, in the order --help lists them and the defaults are printed.
const Section kSections[] = {
    {"events", "the four days of sunrise, sunset, moonrise, moonset, phase and closeness",
     true, true, false,
     "date,sunrise,sunrise_text,sunset,sunset_text,moonrise,moonrise_text,moonset,moonset_text,"
     "illumination,closeness,sun_all_day,moon_all_day",
     nullptr, write_events_json, write_events_csv},
    {"labels", "the clock text of each of the 638 chart columns", false, false, true, "column,label",
     nullptr, write_labels_json,
     write_labels_csv},
    {"tide", "the station's tide height (--units) at each chart column (stations, tide on)", false,
     false, true, "column,tide_ft", "column,tide_m", write_tide_json, write_tide_csv},
    {"tides", "the day's highs and lows: clock time, instant, height (--units), datum, zone (stations)",
     false, true, false, "date,time,at,height,units,type,datum,zone", nullptr, write_tides_json,
     write_tides_csv},
    {"activity_raw", "the 640 activity scores after the column pass", false, false, true,
     "column,activity_raw", nullptr, write_activity_raw_json, write_activity_raw_csv},
    {"activity", "the 640 activity heights (pixels) after smoothing and scaling", false, false, true,
     "column,activity", nullptr, write_activity_json, write_activity_csv},
    {"species", "the species rated for the chart, best first (charts without the tide)", false,
     false, true, "rank,name,value", nullptr, write_species_json, write_species_csv},
    {"periods", "the date's best times, solunar periods and day rating", false, true, true,
     "date,rating,kind,event,start,start_text,end,end_text,at,at_text,value", nullptr, write_periods_json,
     write_periods_csv},
};

}  // namespace

// The match is exact, including case, and name must not be null because it goes straight to
// strcmp.
const Section* find_section(const char* name) {
    for (const Section& s : kSections)
        if (std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

std::string section_names() {
    std::string names;
    for (const Section& s : kSections) {
        if (!names.empty()) names += ", ";
        names += s.name;
    }
    return names;
}

void print_section_help(std::FILE* out) {
    for (const Section& s : kSections)
        std::fprintf(out, "  %-24s %s%s\n", s.name, s.help, s.is_default ? " (default)" : "");
}

// Fills list with at most capacity pointers and returns how many. Sections beyond that are dropped
// without a sign, so the caller has to bring enough room.
int requested_sections(const Query& req, const Section** list, int capacity) {
    int count = 0;
    if (req.sections.empty()) {
        // Defaults come in table order; at present only events is marked as one.
        for (const Section& s : kSections)
            if (s.is_default && count < capacity) list[count++] = &s;
        return count;
    }
    for (const std::string& name : req.sections) {
        // A name that is not in the table is passed over here without an error.
        const Section* s = find_section(name.c_str());
        bool repeated = false;
        // Repeats keep their first place: tide, events, tide gives tide, events.
        for (int i = 0; i < count; ++i) repeated = repeated || list[i] == s;
        if (s && !repeated && count < capacity) list[count++] = s;
    }
    return count;
}

bool sections_need_chart(const Query& query) {
    // One slot per table row is enough, since repeats are removed and nothing can be cut off.
    const Section* list[std::size(kSections)];
    // Goes through the same selection as the output, so a query that names no section is judged by
    // the defaults.
    const int count = requested_sections(query, list, static_cast<int>(std::size(kSections)));
    for (int i = 0; i < count; ++i)
        if (list[i]->from_chart) return true;
    return false;
}
