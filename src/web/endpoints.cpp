#include "web/endpoints.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "answers/calendar_feed.h"
#include "answers/formats.h"
#include "answers/job.h"
#include "answers/lists.h"
#include "answers/picture.h"
#include "answers/place_output.h"
#include "answers/print_job.h"
#include "answers/sections.h"
#include "pc/graphics.h"
#include "print/printer_names.h"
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

// Letters and digits of a name, the rest as single hyphens ("HP LaserJet" -> "HP-LaserJet").
std::string file_word(const char* text) {
    std::string out;
    for (const char* c = text; c && *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) && static_cast<unsigned char>(*c) < 128) out += *c;
        else if (!out.empty() && out.back() != '-') out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

// The print job's file name: the place, the date and the model
// ("Harrisburg-2026-06-21-HP-LaserJet.prn"; a position by its coordinates).
std::string print_file_name(const Query& query) {
    const PlaceRecord place = query_place(query);
    std::string name = file_word(place.name);
    if (name.empty()) {
        const int lat = place.site.latitude_ddmm, lon = place.site.longitude_ddmm;
        char at[40];
        std::snprintf(at, sizeof at, "%04d%c-%05d%c", std::abs(lat), lat < 0 ? 'S' : 'N', std::abs(lon),
                      lon < 0 ? 'E' : 'W');
        name = std::string("position-") + at;
    }
    const CivilDate& date = query.dates.front();
    return name + "-" + iso_date(query.year, date.month + 1, date.day) + "-" + file_word(printer_name(query.printer)) +
           ".prn";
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
    GrContext& gc = fresh_thread_context();
    Problem problem;
    if (!draw_query_chart(query, gc, problem)) return error_answer(500, problem.text);
    OutputSink sink = sink_to_string();
    if (!write_print_job(gc, query.printer, sink, problem)) return error_answer(400, problem.text);
    return ok_answer("application/octet-stream", std::move(sink.text),
                     "attachment; filename=\"" + print_file_name(query) + "\"");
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
