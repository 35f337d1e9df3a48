#pragma once
// A query of the web API as a Query: each parameter read by the reader of
// its field (answers/values.h, answers/resolve.h), the route's own parts
// added (the format, the picture, the printer), then the checks of
// answers/validate.h. Messages name the parameters ("place-id: wants ...").
#include <string>
#include <vector>

#include "answers/query.h"

struct QueryParam {
    std::string name;
    std::string value;
};

// What a route does with the query.
enum class QueryUse {
    sections,   // JSON output (what= allowed)
    events,     // the events section as CSV
    chart,      // the chart picture (one date; kind, tide)
    print,      // the chart's print job (`model` too)
    calendar,   // the best times as iCalendar: `from` and `to` instead of `date`
    nearest,    // the tide station nearest a place (the place alone)
    tides,      // the tides section as CSV: `from` and `to` instead of `date`, `units`
};

// Most parameters a query may hold.
constexpr size_t kMaxQueryParams = 16;
// Most dates of a date range the API computes in one answer; a calendar
// takes from..to of up to a year.
constexpr size_t kMaxQueryDates = 31;
constexpr size_t kMaxCalendarDates = 366;

// The query of the parameters for the route. False with the problem: a
// parameter the route doesn't take or given twice, a bad value, a query
// that doesn't hold together.
bool query_from_params(const std::vector<QueryParam>& params, QueryUse use, Query& query, Problem& problem);

// A problem in the web's words, led by its parameter's name ("place-id: ...").
std::string web_problem_text(const Problem& problem);
// The parameter a problem is about; null when it is about none.
const char* web_problem_parameter(const Problem& problem);
