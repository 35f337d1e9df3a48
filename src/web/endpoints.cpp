#include "web/endpoints.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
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
#include "web/zone_gate.h"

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
std::string print_file_name(const PredictRequest& req) {
    const Target target = request_target(req);
    std::string place = file_word(target.name);
    if (place.empty()) {
        const int lat = target.site.latitude_ddmm, lon = target.site.longitude_ddmm;
        char at[40];
        std::snprintf(at, sizeof at, "%04d%c-%05d%c", std::abs(lat), lat < 0 ? 'S' : 'N', std::abs(lon), lon < 0 ? 'E' : 'W');
        place = std::string("position-") + at;
    }
    const CivilDate& date = req.dates.front();
    return place + "-" + iso_date(req.year, date.month + 1, date.day) + "-" + file_word(printer_name(req.printer_index)) +
           ".prn";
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
    const ZoneGuard zone(req.year);
    return ok_answer("application/json", place_output(req));
}

Answer events_csv_endpoint(const std::vector<QueryParam>& params) {
    PredictRequest req;
    std::string error;
    if (!query_request(params, QueryUse::events, req, error)) return error_answer(400, error);
    const ZoneGuard zone(req.year);
    return ok_answer("text/csv; charset=utf-8", place_output(req));
}

Answer calendar_endpoint(const std::vector<QueryParam>& params) {
    PredictRequest req;
    std::string error;
    if (!query_request(params, QueryUse::calendar, req, error)) return error_answer(400, error);
    const ZoneGuard zone(req.year);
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
    std::unique_ptr<GrContext> gc;
    {
        const ZoneGuard zone(req.year);
        gc = draw_picture(req, error);
    }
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
    std::unique_ptr<GrContext> gc;
    {
        const ZoneGuard zone(req.year);
        gc = draw_picture(req, error);
    }
    if (!gc) return error_answer(500, error);
    PrnJob job;
    std::string bytes;
    if (!print_chart_to_bytes(job, static_cast<int16_t>(req.printer_index), prn_graphics_screen(*gc), bytes)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%03Xh", prn_error(job));
        return error_answer(400, std::string("printer model ") + printer_name(req.printer_index) +
                                     " could not print the chart (error " + hex + ")");
    }
    return ok_answer("application/octet-stream", std::move(bytes),
                     "attachment; filename=\"" + print_file_name(req) + "\"");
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
