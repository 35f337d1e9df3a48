#include "web/endpoints.h"

#include <cstdio>
#include <memory>

#include "answers/calendar_feed.h"
#include "answers/formats.h"
#include "answers/lists.h"
#include "answers/picture.h"
#include "answers/place_output.h"
#include "answers/print_job.h"
#include "answers/sections.h"
#include "pc/graphics.h"
#include "web/drawn_charts.h"
#include "web/site_search.h"

namespace {

// The query of a route's parameters, or the answer to its problem.
bool read_query(const std::vector<QueryParam>& params, QueryUse use, Query& query, Answer& refusal) {
    Problem problem;
    if (query_from_params(params, use, query, problem)) return true;
    refusal = problem_answer(problem);
    return false;
}

}  // namespace

Answer search_endpoint(const std::vector<QueryParam>& params) {
    const std::string* typed = nullptr;
    for (const QueryParam& p : params) {
        if (p.name != "q") return error_answer(400, "no parameter " + quoted(p.name) + " here (parameters: q)");
        if (typed) return error_answer(400, "parameter \"q\" given twice", "q");
        typed = &p.value;
    }
    if (!typed) return error_answer(400, "q wants the name to search for", "q");
    if (typed->size() > kMaxSearchBytes)
        return error_answer(400, "q is longer than " + std::to_string(kMaxSearchBytes) + " bytes", "q");
    const LookupAnswer found = look_up_names(*typed, kEveryKind, kMaxSearchResults);
    if (!found.unknown_qualifier.empty())
        return error_answer(404, "no region or country is called " + quoted(found.unknown_qualifier), "q");
    return ok_answer("application/json", search_results_json(found));
}

Answer predict_endpoint(const std::vector<QueryParam>& params) {
    Query query;
    Answer refusal;
    if (!read_query(params, QueryUse::sections, query, refusal)) return refusal;
    // One date's chart sections come from its drawn chart, which the page
    // asks for at the same time.
    if (query.dates.size() == 1 && sections_need_chart(query)) {
        const std::shared_ptr<const DrawnChart> chart = drawn_chart(query);
        if (chart->ok) return ok_answer("application/json", sections_text(query, &chart->prediction));
    }
    return ok_answer("application/json", sections_text(query));
}

Answer events_csv_endpoint(const std::vector<QueryParam>& params) {
    Query query;
    Answer refusal;
    if (!read_query(params, QueryUse::events, query, refusal)) return refusal;
    return ok_answer("text/csv; charset=utf-8", sections_text(query));
}

Answer tides_csv_endpoint(const std::vector<QueryParam>& params) {
    Query query;
    Answer refusal;
    if (!read_query(params, QueryUse::tides, query, refusal)) return refusal;
    return ok_answer("text/csv; charset=utf-8", sections_text(query));
}

Answer calendar_endpoint(const std::vector<QueryParam>& params) {
    Query query;
    Answer refusal;
    if (!read_query(params, QueryUse::calendar, query, refusal)) return refusal;
    OutputSink sink = sink_to_string();
    Problem problem;
    if (!write_calendar_feed(query, sink, problem)) return error_answer(500, problem.text);
    return ok_answer("text/calendar; charset=utf-8", std::move(sink.text));
}

Answer chart_png_endpoint(const std::vector<QueryParam>& params) {
    Query query;
    Answer refusal;
    if (!read_query(params, QueryUse::chart, query, refusal)) return refusal;
    const std::shared_ptr<const DrawnChart> chart = drawn_chart(query);
    if (!chart->ok) return error_answer(500, chart->error);
    return ok_answer("image/png", chart->png);
}

Answer print_endpoint(const std::vector<QueryParam>& params) {
    Query query;
    Answer refusal;
    if (!read_query(params, QueryUse::print, query, refusal)) return refusal;
    const auto gc = std::make_unique<GrContext>();
    Problem problem;
    if (!draw_query_chart(query, *gc, problem)) return error_answer(500, problem.text);
    OutputSink sink = sink_to_string();
    if (!write_print_job(*gc, query.printer, sink, problem)) return error_answer(400, problem.text);
    // Named as the program names its print file: F, the month and the day.
    const CivilDate& date = query.dates.front();
    char name[32];
    std::snprintf(name, sizeof name, "F%02d%02d.DAT", date.month + 1, date.day);
    return ok_answer("application/octet-stream", std::move(sink.text),
                     std::string("attachment; filename=\"") + name + "\"");
}

Answer nearest_station_endpoint(const std::vector<QueryParam>& params) {
    Query query;
    Answer refusal;
    if (!read_query(params, QueryUse::nearest, query, refusal)) return refusal;
    OutputSink sink = sink_to_string();
    write_nearest_station(query, sink);
    return ok_answer("application/json", std::move(sink.text));
}

Answer printers_endpoint(const std::vector<QueryParam>& params) {
    if (!params.empty()) return error_answer(400, "no parameter " + quoted(params.front().name) + " here");
    OutputSink sink = sink_to_string();
    write_printer_names_json(sink);
    return ok_answer("application/json", std::move(sink.text));
}
