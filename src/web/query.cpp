#include "web/query.h"

#include <algorithm>

#include "tools/output.h"

namespace {

// The tool's picture and print options name their files; these names only
// bring the tool's checks of the chart and the printer to bear: the server
// writes no file.
const char* const kPictureArgument = "--png=quillby-web-chart.png";
const char* const kPrintoutArgument = "--out=quillby-web-chart.prn";

// A parameter and the routes that take it.
struct ParamRow {
    const char* name;
    bool sections, events, chart, print, calendar, nearest;
};

const ParamRow kParams[] = {
    {"place-id", true, true, true, true, true, true},
    {"place", true, true, true, true, true, true},
    {"station", true, true, true, true, true, false},
    {"station-id", true, true, true, true, true, false},
    {"at", true, true, true, true, true, true},
    {"zone", true, true, true, true, true, true},
    {"tz", true, true, true, true, true, true},
    {"date", true, true, true, true, false, false},
    {"year", true, true, true, true, true, false},
    {"kind", true, true, true, true, false, false},
    {"tide", true, true, true, true, true, false},
    {"what", true, false, false, false, false, false},
    {"model", false, false, false, true, false, false},
    {"from", false, false, false, false, true, false},
    {"to", false, false, false, false, true, false},
};

bool takes(const ParamRow& row, QueryUse use) {
    switch (use) {
        case QueryUse::sections: return row.sections;
        case QueryUse::events: return row.events;
        case QueryUse::chart: return row.chart;
        case QueryUse::print: return row.print;
        case QueryUse::calendar: return row.calendar;
        case QueryUse::nearest: return row.nearest;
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

}  // namespace

bool query_arguments(const std::vector<QueryParam>& params, QueryUse use, std::vector<std::string>& args,
                     std::string& error) {
    args.clear();
    if (params.size() > kMaxQueryParams) {
        error = "too many parameters (" + std::to_string(params.size()) + "; at most " +
                std::to_string(kMaxQueryParams) + ")";
        return false;
    }
    const QueryParam* zone = nullptr;
    const QueryParam* from = nullptr;
    const QueryParam* to = nullptr;
    for (size_t i = 0; i < params.size(); ++i) {
        const QueryParam& p = params[i];
        const ParamRow* row = find_param(p.name);
        if (!row || !takes(*row, use)) {
            error = "no parameter " + quoted(p.name) + " here (parameters: " + param_names(use) + ")";
            return false;
        }
        for (size_t k = 0; k < i; ++k)
            if (params[k].name == p.name) {
                error = "parameter " + quoted(p.name) + " given twice";
                return false;
            }
        if (p.name == "zone") {
            zone = &p;
        } else if (p.name == "from") {
            from = &p;
        } else if (p.name == "to") {
            to = &p;
        } else if (p.name == "model") {
            args.push_back("--print=" + p.value);
            args.push_back(kPrintoutArgument);
        } else {
            args.push_back("--" + p.name + "=" + p.value);
        }
    }
    if (zone) {
        std::string* at = nullptr;
        for (std::string& a : args)
            if (a.rfind("--at=", 0) == 0) at = &a;
        if (!at) {
            error = "zone goes with at=LAT,LON (the hours west of the coordinates)";
            return false;
        }
        *at += "," + zone->value;
    }
    if (use == QueryUse::events) {
        args.push_back("--format=csv");
        args.push_back("--what=events");
    }
    if (use == QueryUse::calendar) {
        if (!from || !to) {
            error = "from=MM-DD and to=MM-DD give the calendar's dates (at most the year)";
            return false;
        }
        args.push_back("--date=" + from->value + ".." + to->value);
        args.push_back("--format=ics");
    }
    if (use == QueryUse::chart) args.push_back(kPictureArgument);
    if (use == QueryUse::nearest) args.push_back("--nearest-station");
    const auto is_print = [](const std::string& a) { return a.rfind("--print=", 0) == 0; };
    if (use == QueryUse::print && std::none_of(args.begin(), args.end(), is_print)) {
        error = "model names the printer (its index 0..123 or its name in /api/printers)";
        return false;
    }
    return true;
}

bool query_request(const std::vector<QueryParam>& params, QueryUse use, PredictRequest& req, std::string& error) {
    std::vector<std::string> args;
    if (!query_arguments(params, use, args, error) || !parse_request(args, req, error)) return false;
    const size_t max_dates = use == QueryUse::calendar ? kMaxCalendarDates : kMaxQueryDates;
    if (req.dates.size() > max_dates) {
        error = "--date range " + quoted(req.date_text) + " holds " + std::to_string(req.dates.size()) +
                " dates; at most " + std::to_string(max_dates) + " an answer";
        return false;
    }
    return true;
}
