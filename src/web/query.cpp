#include "web/query.h"

#include "answers/formats.h"
#include "answers/resolve.h"
#include "answers/validate.h"
#include "answers/values.h"

namespace {

using Read = bool (*)(Query& query, const std::string& text, Problem& problem);

// A parameter: the field it sets, its reader, and the routes that take it.
// Parameters are read in this order (the year before the dates, `at`
// before its `zone`), whatever the order given.
struct ParamRow {
    const char* name;
    Field field;
    Read read;   // null: the route reads it itself
    bool sections, events, chart, print, calendar, nearest, tides;
};

const ParamRow kParams[] = {
    {"place-id", Field::place_id, resolve_place_id, true, true, true, true, true, true, true},
    {"place", Field::place, resolve_place, true, true, true, true, true, true, true},
    {"station", Field::station, resolve_station, true, true, true, true, true, false, true},
    {"station-id", Field::station_id, resolve_station_id, true, true, true, true, true, false, true},
    {"town", Field::town_id, resolve_town_id, true, true, true, true, true, true, true},
    {"at", Field::at, read_at, true, true, true, true, true, true, true},
    {"zone", Field::zone, read_zone, true, true, true, true, true, true, true},
    {"tz", Field::tz, read_tz, true, true, true, true, true, true, true},
    {"year", Field::year, read_year, true, true, true, true, true, false, true},
    {"date", Field::date, read_date, true, true, true, true, false, false, false},
    {"kind", Field::kind, read_kind, true, true, true, true, false, false, false},
    {"tide", Field::tide, read_tide, true, true, true, true, true, false, false},
    {"units", Field::units, read_units, true, false, false, false, false, false, true},
    {"what", Field::what, read_sections, true, false, false, false, false, false, false},
    {"model", Field::print, read_printer, false, false, false, true, false, false, false},
    {"from", Field::from, nullptr, false, false, false, false, true, false, true},
    {"to", Field::to, nullptr, false, false, false, false, true, false, true},
};

bool takes(const ParamRow& row, QueryUse use) {
    switch (use) {
        case QueryUse::sections: return row.sections;
        case QueryUse::events: return row.events;
        case QueryUse::chart: return row.chart;
        case QueryUse::print: return row.print;
        case QueryUse::calendar: return row.calendar;
        case QueryUse::nearest: return row.nearest;
        case QueryUse::tides: return row.tides;
    }
    return false;
}

const ParamRow* find_param(const std::string& name) {
    for (const ParamRow& row : kParams)
        if (name == row.name) return &row;
    return nullptr;
}

// The names a route takes, for messages.
std::string param_names(QueryUse use) {
    std::string names;
    for (const ParamRow& row : kParams)
        if (takes(row, use)) names += (names.empty() ? "" : ", ") + std::string(row.name);
    return names;
}

// The names of the fields in the web's messages: its parameters, the paths
// that stand for the tool's listings, and its words for the phrases.
struct WebNames {
    const char* names[kFieldCount] = {};
    WebNames() {
        for (const ParamRow& row : kParams) names[static_cast<int>(row.field)] = row.name;
        const std::pair<Field, const char*> others[] = {
            {Field::date, "date"},
            {Field::png, "/chart.png"},
            {Field::format, "format"},
            {Field::nearest_station, "/api/nearest-station"},
            {Field::list_places, "/api/search"},
            {Field::list_stations, "/api/search"},
            {Field::list_printers, "/api/printers"},
            {Field::place_inputs, "place-id, place, station, station-id, town or at"},
            {Field::list_towns, "/api/search"},
            {Field::listings, "/api/search finds them"},
        };
        for (const auto& [field, name] : others) names[static_cast<int>(field)] = name;
    }
};
const WebNames kNames;

bool fail(Problem& problem, const std::string& text) {
    problem = {Field::none, text};
    return false;
}

const std::string* value_of(const std::vector<QueryParam>& params, const char* name) {
    for (const QueryParam& p : params)
        if (p.name == name) return &p.value;
    return nullptr;
}

// The dates of a calendar or a tide table: from=MM-DD to to=MM-DD of the year.
bool read_calendar_dates(const std::vector<QueryParam>& params, Query& query, Problem& problem,
                         const char* what = "the calendar's dates") {
    const std::string* from = value_of(params, "from");
    const std::string* to = value_of(params, "to");
    if (!from || !to) return fail(problem, std::string("from=MM-DD and to=MM-DD give ") + what + " (at most the year)");
    CivilDate first{}, last{};
    if (!read_day(*from, query.year, Field::from, first, problem) ||
        !read_day(*to, query.year, Field::to, last, problem))
        return false;
    query.dates = dates_from_to(first, last);
    if (query.dates.empty()) {
        problem = field_problem(Field::to, " " + quoted(*to) + " comes before " + field_mark(Field::from) + " " +
                                               quoted(*from));
        return false;
    }
    query.date_range = true;
    query.date_text = *from + ".." + *to;
    query.given.add(Field::date);
    return true;
}

// The route's own parts of the query.
bool add_route_parts(const std::vector<QueryParam>& params, QueryUse use, Query& query, Problem& problem) {
    switch (use) {
        case QueryUse::sections: break;
        case QueryUse::events:
            query.format = Format::csv;
            query.sections = {"events"};
            break;
        case QueryUse::chart: query.picture = true; break;
        case QueryUse::print:
            if (query.printer < 0) return fail(problem, "model names the printer (its index 0..123 or its name in /api/printers)");
            break;
        case QueryUse::calendar:
            query.format = Format::ics;
            return read_calendar_dates(params, query, problem);
        case QueryUse::nearest: query.ask = Ask::nearest_station; break;
        case QueryUse::tides:
            query.format = Format::csv;
            query.sections = {"tides"};
            query.given.add(Field::what);
            return read_calendar_dates(params, query, problem, "the tide table's dates");
    }
    return true;
}

}  // namespace

bool query_from_params(const std::vector<QueryParam>& params, QueryUse use, Query& query, Problem& problem) {
    query = Query{};
    if (params.size() > kMaxQueryParams)
        return fail(problem, "too many parameters (" + std::to_string(params.size()) + "; at most " +
                                 std::to_string(kMaxQueryParams) + ")");
    for (size_t i = 0; i < params.size(); ++i) {
        const ParamRow* row = find_param(params[i].name);
        if (!row || !takes(*row, use))
            return fail(problem, "no parameter " + quoted(params[i].name) + " here (parameters: " + param_names(use) + ")");
        for (size_t k = 0; k < i; ++k)
            if (params[k].name == params[i].name) return fail(problem, "parameter " + quoted(params[i].name) + " given twice");
    }
    for (const ParamRow& row : kParams) {
        const std::string* value = value_of(params, row.name);
        if (value && row.read && !row.read(query, *value, problem)) return false;
    }
    if (!add_route_parts(params, use, query, problem) || !validate(query, problem)) return false;
    const size_t max_dates = use == QueryUse::calendar || use == QueryUse::tides ? kMaxCalendarDates : kMaxQueryDates;
    if (query.dates.size() > max_dates) {
        problem = field_problem(Field::date, " range " + quoted(query.date_text) + " holds " +
                                                 std::to_string(query.dates.size()) + " dates; at most " +
                                                 std::to_string(max_dates) + " an answer");
        return false;
    }
    return true;
}

std::string web_problem_text(const Problem& problem) { return problem_text_led(problem, kNames.names); }

const char* web_problem_parameter(const Problem& problem) {
    if (problem.field == Field::none) return nullptr;
    for (const ParamRow& row : kParams)
        if (row.field == problem.field) return row.name;
    return nullptr;
}
