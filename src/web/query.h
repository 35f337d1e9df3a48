#pragma once
// A query of the web API as the batch tool's request: each parameter becomes
// the tool's option of the same name (`zone` joins `at`, `model` is --print),
// and the tool's own handlers and cross-checks validate it, with its messages.
#include <string>
#include <vector>

#include "tools/request.h"

struct QueryParam {
    std::string name;
    std::string value;
};

// What a route does with the request beyond the tool's sections.
enum class QueryUse {
    sections,   // JSON or CSV output (--what allowed)
    events,     // the events section only
    chart,      // the chart picture (one date; --kind, --tide)
    print,      // the chart's print job (`model` too)
    calendar,   // the best times as iCalendar: `from` and `to` instead of `date`
    nearest,    // the tide station nearest a place (the place alone)
};

// Most parameters a query may hold.
constexpr size_t kMaxQueryParams = 16;
// Most dates of a --date range the API computes in one answer; a calendar
// takes from..to of up to a year.
constexpr size_t kMaxQueryDates = 31;
constexpr size_t kMaxCalendarDates = 366;

// The tool's arguments for the query, in the order given. False with a
// one-line reason for a parameter the route doesn't take or one given twice.
bool query_arguments(const std::vector<QueryParam>& params, QueryUse use, std::vector<std::string>& args,
                     std::string& error);

// The request of the query (the arguments above through the tool's parser).
bool query_request(const std::vector<QueryParam>& params, QueryUse use, PredictRequest& req, std::string& error);
