/*
 * Checks a query against an ordered table of rules and reports the first one it breaks as a field
 * and a text. Each rule applies to one or more kinds of answer, and validate skips those that are
 * not for the query's kind. Some rules also complete the query on the way: one reads the dates,
 * another gives a position its time zone. Later rules build on that and on what earlier ones have
 * excluded, so the order decides both the message given and whether a rule has the data it needs.
 * One marked rule splits the table into a part before and a part after the front end's own rules.
 */
#include "answers/validate.h"

#include "answers/formats.h"
#include "answers/resolve.h"
#include "answers/values.h"
#include "places/stations.h"

namespace {

// Which answers a rule is for.
enum Scope : uint8_t {
    // Each scope is its own bit, so a rule can serve several: kPrediction | kNearest is 3, and
    // kEvery is 7.
    kPrediction = 1,
    kNearest = 2,
    kPlaceList = 4,
    kEvery = kPrediction | kNearest | kPlaceList,
};

// Messages name an input through this, which leaves its spelling to field_mark.
std::string M(Field f) { return field_mark(f); }

// This and the helpers built on it ask whether an input was given, not what value it has.
bool given(const Query& q, Field f) { return q.given.has(f); }
bool place_named(const Query& q) { return q.given.any({Field::place, Field::place_id}); }
bool station_named(const Query& q) { return q.given.any({Field::station, Field::station_id}); }
bool town_named(const Query& q) { return q.given.any({Field::town, Field::town_id}); }
// Does not count all_places, which the rules test separately.
bool any_place(const Query& q) { return given(q, Field::at) || place_named(q) || station_named(q) || town_named(q); }

// The first input other than a town's that names a place; none when there is none.
Field other_place_input(const Query& q) {
    // The order decides which input a message names: with both at and station given, it is at.
    for (Field f : {Field::at, Field::place, Field::place_id, Field::station, Field::station_id, Field::all_places})
        if (given(q, f)) return f;
    return Field::none;
}
// Also returns town_id when no town was given at all, so it makes sense only once town_named is
// true.
Field town_input(const Query& q) { return given(q, Field::town) ? Field::town : Field::town_id; }
// Needs both a station and the tide not turned off. The tide and species rules test this from
// opposite sides.
bool tide_shown(const Query& q) { return names_a_station(q) && !q.tide_off; }
bool listing(const Query& q) { return q.ask == Ask::place_list; }

// Whatever is neither json nor csv reads as ics.
const char* format_name(Format f) { return f == Format::json ? "json" : f == Format::csv ? "csv" : "ics"; }

// A rule works in one of two ways: broken decides and text words the problem, or check does both.
// The two signal in opposite senses, since broken returns true for a bad query and check returns
// false.
struct Rule {
    uint8_t scopes;
    Field field;
    // The query is not const because settle_tz, used as a broken function, changes it.
    bool (*broken)(Query& q);               // true: the rule is broken
    std::string (*text)(const Query& q);    // the problem's text
    // Set on one rule only; the rules listed after that one belong to the later part as well.
    bool front_end_after = false;           // the front end's own rules come before this one
    bool (*check)(Query& q, Problem& problem) = nullptr;   // instead of broken and text
};

// The dates of the query in its year (a front end may have read them already).
bool dates_readable(Query& q, Problem& problem) {
    // Dates already present are kept as they are. Otherwise read_dates is given both q.dates and
    // q.date_range to fill, and the later rules that allow only one date look at date_range, so
    // this has to run before them.
    return !q.dates.empty() || read_dates(q.date_text, q.year, Field::date, q.dates, q.date_range, problem);
}

// A position takes the tz zone given for it.
bool settle_tz(Query& q) {
    // Changes only a place that is a Position, and only when tz_zone is not 0. It returns false in
    // every case, so its rule can never be broken and needs no text; it sits in the table to run
    // at the right point.
    if (q.tz_zone != 0 && q.place)
        if (Position* p = std::get_if<Position>(&*q.place)) p->tz_zone = q.tz_zone;
    return false;
}

bool station_zone_missing(Query& q) {
    // Only a harmonic station can fail here; an unset place or one of another kind gives a null
    // pointer. The site itself is thrown away, as just the success of station_site for the query's
    // year matters.
    const HarmonicStation* s = q.place ? std::get_if<HarmonicStation>(&*q.place) : nullptr;
    Site site;
    return s && !station_site(s->index, q.year, site);
}

// Every rule, in the order they are tried.
const Rule kRules[] = {
    {kEvery, Field::town_id,
     [](Query& q) { return given(q, Field::town) && given(q, Field::town_id); },
     [](const Query&) { return "give one town: " + M(Field::town) + " or " + M(Field::town_id) + ", not both"; }},
    {kEvery, Field::town,
     [](Query& q) { return town_named(q) && other_place_input(q) != Field::none; },
     [](const Query& q) {
         // The test has already found a town and another place, so both names are inputs that were
         // really given. A town_id with a station, for example, names those two.
         return "give one place: " + M(town_input(q)) + " or " + M(other_place_input(q)) + ", not both";
     }},
    {kEvery, Field::place,
     [](Query& q) { return given(q, Field::place) && given(q, Field::place_id); },
     [](const Query&) { return "give one place: " + M(Field::place) + " or " + M(Field::place_id) + ", not both"; }},
    {kNearest, Field::nearest_station,
     [](Query& q) { return !given(q, Field::at) && !place_named(q) && !town_named(q); },
     [](const Query&) {
         return M(Field::nearest_station) + " needs a place (" + M(Field::at) + ", " + M(Field::place) + " or " +
                M(Field::place_id) + ")";
     }},
    {kNearest, Field::nearest_station,
     [](Query& q) {
         // Format is absent from this list because JSON and CSV are allowed here; a later rule
         // turns down ics.
         return q.given.any({Field::station, Field::station_id, Field::date, Field::what, Field::png, Field::print,
                             Field::pdf, Field::print_to, Field::all_places, Field::list_places});
     },
     [](const Query&) { return M(Field::nearest_station) + " takes only the place and " + M(Field::format); }},
    {kPrediction, Field::none,
     [](Query& q) { return !any_place(q) && !q.all_places; },
     [](const Query&) { return "no place given (" + M(Field::place_inputs) + ")"; }},
    {kPrediction, Field::date,
     [](Query& q) { return !given(q, Field::date); },
     [](const Query&) { return "no date given (" + M(Field::date) + ")"; }},
    {kPrediction, Field::date, nullptr, nullptr, false, dates_readable},
    {kPrediction, Field::what,
     [](Query& q) { return q.format == Format::ics && !q.sections.empty(); },
     [](const Query&) {
         // Asking for ics without naming a section passes this rule.
         return M(Field::format) + " ics writes the best times as a calendar; " + M(Field::what) +
                " is for json and csv";
     }},
    {kPrediction, Field::station_id,
     [](Query& q) { return given(q, Field::station) && given(q, Field::station_id); },
     [](const Query&) { return "give one station: " + M(Field::station) + " or " + M(Field::station_id) + ", not both"; }},
    {kPrediction, Field::at,
     [](Query& q) { return given(q, Field::at) && station_named(q); },
     [](const Query&) { return "give one place: " + M(Field::at) + " or " + M(Field::station) + ", not both"; }},
    {kPrediction | kNearest, Field::tz,
     [](Query& q) { return given(q, Field::tz) && !given(q, Field::at); },
     [](const Query&) {
         // Has to come before settle_tz, which would pass over a zone given for a station or a
         // named place without saying so.
         return M(Field::tz) + " gives the time zone of " + M(Field::at) + "; a station or place has its own";
     }},
    {kPrediction | kNearest, Field::tz,
     [](Query& q) { return given(q, Field::tz) && given(q, Field::zone); },
     [](const Query&) { return "give the zone of " + M(Field::at) + " once: as its ZONE or with " + M(Field::tz); }},
    {kNearest, Field::format,
     [](Query& q) { return q.format == Format::ics; },
     [](const Query&) {
         // Applies to the nearest station only, so ics stays open to a prediction.
         return M(Field::nearest_station) + " prints JSON or CSV; " + M(Field::format) +
                " ics is for a place's best times";
     }},
    {kPrediction | kNearest, Field::tz, settle_tz, nullptr},
    {kPrediction, Field::station, station_zone_missing,
     [](const Query& q) {
         // std::get cannot throw here, because station_zone_missing returns true only when the
         // place holds a HarmonicStation. The index counts from 0, as it is used directly on
         // tide_stations.
         const int index = std::get<HarmonicStation>(*q.place).index;
         return "the machine's zone database lacks " + quoted(tide_stations[index].zone) + ", the zone of " +
                station_label(index) + " (Debian package tzdata)";
     }},
    {kPrediction, Field::what,
     [](Query& q) { return wants_section(q, "tides") && !q.all_places && !names_a_station(q); },
     [](const Query&) {
         // A query for all places is let through on purpose of the condition, and a rule further
         // down then refuses tides with a text that fits it.
         return M(Field::what) + " tides needs a tide station (" + M(Field::station) + " or " + M(Field::station_id) + ")";
     }},
    {kPrediction, Field::tide,
     [](Query& q) { return given(q, Field::tide) && !q.tide_off && !names_a_station(q); },
     [](const Query&) { return M(Field::tide) + " on needs a coastal station (" + M(Field::station) + ")"; }},
    {kPrediction, Field::what,
     [](Query& q) { return wants_section(q, "tide") && !tide_shown(q); },
     [](const Query&) {
         // A station with the tide off breaks this rule just as a place without a station does.
         return M(Field::what) + " tide needs a coastal station with the tide on (" + M(Field::station) + " NAME)";
     }},
    {kPrediction, Field::what,
     [](Query& q) { return wants_section(q, "species") && tide_shown(q); },
     [](const Query&) {
         // The opposite condition to the tide rule above, so one prediction cannot ask for both
         // tide and species.
         return M(Field::what) + " species needs a chart without the tide (" + M(Field::at) + ", or " +
                M(Field::station) + " with " + M(Field::tide) + " off)";
     }},
    {kPlaceList, Field::list_places,
     [](Query& q) { return any_place(q) || q.all_places || given(q, Field::date) || given(q, Field::what); },
     [](const Query&) {
         // A format is not refused here; the next rule looks at it.
         return M(Field::list_places) + " takes no place, date, " + M(Field::what) + " or " + M(Field::all_places);
     }},
    {kPlaceList | kPrediction, Field::format,
     [](Query& q) { return (listing(q) || q.all_places) && given(q, Field::format) && q.format != Format::csv; },
     [](const Query& q) {
         // Only a format that was given counts, so a query that leaves it out passes whatever
         // q.format holds. The text names list_places or all_places, whichever the query is about.
         return M(listing(q) ? Field::list_places : Field::all_places) + " prints one CSV table; " +
                M(Field::format) + " " + format_name(q.format) + " is for one place";
     }},
    {kPlaceList | kPrediction, Field::what,
     [](Query& q) { return q.all_places && q.sections.size() > 1; },
     [](const Query&) {
         // One section or none passes; two or more would need tables with different columns.
         return M(Field::all_places) + " prints one section as one CSV table; give one " + M(Field::what);
     }},
    {kPlaceList | kPrediction, Field::all_places,
     [](Query& q) { return q.all_places && any_place(q); },
     [](const Query&) { return M(Field::all_places) + " takes no place option"; }},
    {kPlaceList | kPrediction, Field::what,
     [](Query& q) {
         // This is where tides for all places is stopped, having been excepted from the station
         // rule above.
         return q.all_places && (wants_section(q, "tide") || wants_section(q, "tides") || wants_section(q, "species"));
     },
     [](const Query&) {
         return M(Field::all_places) +
                ": the tide and species sections depend on the kind of place; ask for them one place at a time";
     }},
    {kEvery, Field::at,
     [](Query& q) { return place_named(q) && given(q, Field::at); },
     [](const Query&) { return "give one place: " + M(Field::place) + " or " + M(Field::at) + ", not both"; }},
    {kPlaceList | kPrediction, Field::station,
     [](Query& q) { return place_named(q) && station_named(q); },
     [](const Query&) { return "give one place: " + M(Field::place) + " or " + M(Field::station) + ", not both"; }},
    {kPrediction, Field::png,
     [](Query& q) { return q.picture && q.all_places; },
     [](const Query&) {
         // The rule after this one also limits a picture to one date, through the date_range set
         // when the dates were read.
         return M(Field::png) + " draws the chart of one place (" + M(Field::at) + ", " + M(Field::station) + " or " +
                M(Field::place) + ")";
     }},
    {kPrediction, Field::date,
     [](Query& q) { return q.picture && q.date_range; },
     [](const Query&) { return M(Field::png) + " draws the chart of one date; give " + M(Field::date) + " MM-DD"; }},
    {kPrediction, Field::pdf,
     [](Query& q) { return q.pdf && q.all_places; },
     [](const Query&) {
         return M(Field::pdf) + " makes a page of the chart of one place (" + M(Field::at) + ", " + M(Field::station) +
                " or " + M(Field::place) + ")";
     }},
    {kPrediction, Field::date,
     [](Query& q) { return q.pdf && q.date_range; },
     [](const Query&) { return M(Field::pdf) + " makes a page of the chart of one date; give " + M(Field::date) + " MM-DD"; }},
    {kPlaceList | kPrediction, Field::print_to,
     [](Query& q) { return !q.print_to.empty() && (q.all_places || listing(q)); },
     [](const Query&) {
         // The print_to rules go by a text that is not empty, not by whether the field was given.
         return M(Field::print_to) + " prints the chart of one place (" + M(Field::at) + ", " + M(Field::station) +
                " or " + M(Field::place) + ")";
     }},
    {kPlaceList | kPrediction, Field::date,
     [](Query& q) { return !q.print_to.empty() && q.date_range; },
     [](const Query&) { return M(Field::print_to) + " prints the chart of one date; give " + M(Field::date) + " MM-DD"; }},
    {kPlaceList | kPrediction, Field::print,
     [](Query& q) { return q.printer >= 0 && (q.all_places || listing(q)); },
     [](const Query&) {
         // A negative printer means no printing was asked for, while 0 already counts as a
         // printer. The true that closes this rule starts the part run after the front end's own
         // rules, and the date rule below belongs to that part too.
         return M(Field::print) + " prints the chart of one place (" + M(Field::at) + ", " + M(Field::station) +
                " or " + M(Field::place) + ")";
     },
     true},
    {kPlaceList | kPrediction, Field::date,
     [](Query& q) { return q.printer >= 0 && q.date_range; },
     [](const Query&) { return M(Field::print) + " prints the chart of one date; give " + M(Field::date) + " MM-DD"; }},
};

// Turns the kind of answer into its single scope bit; a value outside the three cases is treated
// as a prediction.
uint8_t scope_of(Ask ask) {
    switch (ask) {
        case Ask::prediction: return kPrediction;
        case Ask::nearest_station: return kNearest;
        case Ask::place_list: return kPlaceList;
    }
    return kPrediction;
}

}  // namespace

// Returns true when no rule of the chosen part is broken. On false, problem holds the first
// failure and later rules have not run, though the query may already have been changed by earlier
// ones. Running the part before the front end and then the part after it covers each rule once; a
// part that is neither runs the whole table.
bool validate(Query& query, Problem& problem, RulePart part) {
    const uint8_t scope = scope_of(query.ask);
    bool after = false;
    for (const Rule& rule : kRules) {
        // Once set, this stays set for the rest of the table. It is updated before the skip below,
        // so the marked rule itself falls in the later part.
        after = after || rule.front_end_after;
        if ((part == RulePart::before_front_end && after) || (part == RulePart::after_front_end && !after)) continue;
        // Keeps a rule when its bits include the query's: for kPlaceList, 4, a rule with
        // kPrediction | kNearest, 3, gives 0 and is skipped.
        if (!(rule.scopes & scope)) continue;
        // Must be tested first, since a rule with a check may have null for broken and text.
        if (rule.check) {
            if (!rule.check(query, problem)) return false;
            continue;
        }
        if (!rule.broken(query)) continue;
        // The text is built only after broken returned true, which is what lets it rely on the
        // place or inputs found there.
        problem = {rule.field, rule.text(query)};
        return false;
    }
    return true;
}
