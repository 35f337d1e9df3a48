#include "web/endpoints.h"

#include <cstdio>
#include <memory>

#include "picture/png.h"
#include "pc/graphics.h"
#include "print/engine.h"
#include "print/printer_names.h"
#include "tools/calendar_feed.h"
#include "tools/job.h"
#include "tools/output.h"
#include "tools/picture.h"
#include "tools/place_output.h"
#include "tools/station.h"
#include "web/site_search.h"

namespace {

// The request's chart, drawn on a graphics context of its own (any thread).
std::unique_ptr<GrContext> draw_picture(const PredictRequest& req, std::string& error) {
    auto gc = std::make_unique<GrContext>();
    if (!draw_request_chart(req, *gc, error)) gc.reset();
    return gc;
}

bool append_bytes(void* context, const uint8_t* bytes, size_t count, std::string*) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), count);
    return true;
}

}  // namespace

Answer search_endpoint(const std::vector<QueryParam>& params) {
    const std::string* typed = nullptr;
    for (const QueryParam& p : params) {
        if (p.name != "q") return error_answer(400, "no parameter " + quoted(p.name) + " here (parameters: q)");
        if (typed) return error_answer(400, "parameter \"q\" given twice");
        typed = &p.value;
    }
    if (!typed) return error_answer(400, "q wants the name to search for");
    if (typed->size() > kMaxSearchBytes)
        return error_answer(400, "q is longer than " + std::to_string(kMaxSearchBytes) + " bytes");
    const auto found = search_sites(database_search_sites(), *typed, kMaxSearchResults);
    return ok_answer("application/json", search_results_json(found));
}

Answer predict_endpoint(const std::vector<QueryParam>& params) {
    PredictRequest req;
    std::string error;
    if (!query_request(params, QueryUse::sections, req, error)) return error_answer(400, error);
    return ok_answer("application/json", place_output(req));
}

Answer events_csv_endpoint(const std::vector<QueryParam>& params) {
    PredictRequest req;
    std::string error;
    if (!query_request(params, QueryUse::events, req, error)) return error_answer(400, error);
    return ok_answer("text/csv; charset=utf-8", place_output(req));
}

Answer calendar_endpoint(const std::vector<QueryParam>& params) {
    PredictRequest req;
    std::string error;
    if (!query_request(params, QueryUse::calendar, req, error)) return error_answer(400, error);
    const Target target = request_target(req);
    std::string feed;
    if (!write_calendar_feed(feed, target, target_geometry(req, target), req.dates, error))
        return error_answer(500, error);
    return ok_answer("text/calendar; charset=utf-8", std::move(feed));
}

Answer chart_png_endpoint(const std::vector<QueryParam>& params) {
    PredictRequest req;
    std::string error;
    if (!query_request(params, QueryUse::chart, req, error)) return error_answer(400, error);
    const std::unique_ptr<GrContext> gc = draw_picture(req, error);
    if (!gc) return error_answer(500, error);
    std::string png;
    if (!png_encode(gr_pixels(*gc), gr_max_x(*gc) + 1, gr_max_y(*gc) + 1, append_bytes, &png, &error))
        return error_answer(500, "the picture could not be made: " + error);
    return ok_answer("image/png", std::move(png));
}

Answer print_endpoint(const std::vector<QueryParam>& params) {
    PredictRequest req;
    std::string error;
    if (!query_request(params, QueryUse::print, req, error)) return error_answer(400, error);
    const std::unique_ptr<GrContext> gc = draw_picture(req, error);
    if (!gc) return error_answer(500, error);
    PrnJob job;
    std::string bytes;
    if (!print_chart_to_bytes(job, static_cast<int16_t>(req.printer_index), prn_graphics_screen(*gc), bytes)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%03Xh", prn_error(job));
        return error_answer(400, std::string("printer model ") + printer_name(req.printer_index) +
                                     " could not print the chart (error " + hex + ")");
    }
    // Named as the program names its print file: F, the month and the day.
    const CivilDate& date = req.dates.front();
    char name[32];
    std::snprintf(name, sizeof name, "F%02d%02d.DAT", date.month + 1, date.day);
    return ok_answer("application/octet-stream", std::move(bytes), std::string("attachment; filename=\"") + name + "\"");
}

Answer nearest_station_endpoint(const std::vector<QueryParam>& params) {
    PredictRequest req;
    std::string error;
    if (!query_request(params, QueryUse::nearest, req, error)) return error_answer(400, error);
    return ok_answer("application/json", nearest_station_text(req));
}

Answer printers_endpoint(const std::vector<QueryParam>& params) {
    if (!params.empty()) return error_answer(400, "no parameter " + quoted(params.front().name) + " here");
    std::string out = "[";
    for (int i = 0; i < kPrinterCount; ++i) {
        out += i > 0 ? ",\n  {\"index\": " : "\n  {\"index\": ";
        put_int(out, i);
        out += ", \"name\": ";
        json_string(out, printer_name(i));
        out += '}';
    }
    out += "\n]\n";
    return ok_answer("application/json", out);
}
