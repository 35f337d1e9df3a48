// quillby-predict: the predictions of one place and date, for scripts.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/zone.h"
#include "tools/job.h"
#include "tools/output.h"
#include "tools/picture.h"
#include "tools/places_cli.h"
#include "tools/request.h"
#include "tools/sections.h"
#include "tools/station.h"

namespace {

constexpr int kMaxSections = 32;

// The place as a JSON object.
void put_place_json(std::string& out, const Target& target) {
    out += "{\"name\": ";
    json_string(out, target.name);
    out += ", \"list\": ";
    json_string(out, target.list);
    out += ", \"latitude\": ";
    put_int(out, target.site.latitude_ddmm);
    out += ", \"longitude\": ";
    put_int(out, target.site.longitude_ddmm);
    out += ", \"time_zone\": ";
    put_int(out, target.site.time_zone_hours);
    if (target.station_id > 0) {
        out += ", \"station_id\": ";
        put_int(out, target.station_id);
    }
    if (target.site.zone != 0) {
        out += ", \"zone\": ";
        json_string(out, zone_name(target.site.zone));
    }
    out += '}';
}

// One date's JSON object, without a newline at its end.
void put_json(std::string& out, Job& job, const Section* const* list, int count) {
    out += "{\n  \"place\": ";
    put_place_json(out, *job.target);
    out += ",\n  \"date\": \"" + event_row_date(job, 1) + "\"";
    for (int i = 0; i < count; ++i) {
        out += ",\n  \"";
        out += list[i]->name;
        out += "\": ";
        list[i]->write_json(out, job);
    }
    out += "\n}";
}

// The request's one place for every date: one JSON object (an array of them
// for a range), or per section one CSV header and its rows; sections are
// separated by an empty line.
std::string one_place(const PredictRequest& req) {
    const Section* list[kMaxSections];
    const int count = requested_sections(req, list, kMaxSections);
    const Target target = request_target(req);
    const ChartGeometry geometry = target_geometry(req, target);
    Job job;
    std::string out;
    if (req.format == OutputFormat::json) {
        if (req.date_range) out += "[\n";
        for (size_t d = 0; d < req.dates.size(); ++d) {
            job_start(job, target, req.dates[d], geometry);
            if (d > 0) out += ",\n";
            put_json(out, job, list, count);
        }
        out += req.date_range ? "\n]\n" : "\n";
        return out;
    }
    std::vector<std::string> blocks(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (req.date_range && !list[i]->dated_rows) blocks[i] = "date,";
        blocks[i] += list[i]->csv_header;
        blocks[i] += '\n';
    }
    std::string rows;
    for (const CivilDate& date : req.dates) {
        job_start(job, target, date, geometry);
        for (int i = 0; i < count; ++i) {
            if (!req.date_range || list[i]->dated_rows) {
                list[i]->write_csv(blocks[i], job);
                continue;
            }
            rows.clear();
            list[i]->write_csv(rows, job);
            const std::string date_column = iso_date(date.year, date.month + 1, date.day) + ",";
            for (size_t start = 0; start < rows.size();) {
                const size_t end = rows.find('\n', start);
                blocks[i] += date_column;
                blocks[i].append(rows, start, end - start + 1);
                start = end + 1;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += '\n';
        out += blocks[i];
    }
    return out;
}

int usage_error(const std::string& error) {
    std::fprintf(stderr, "quillby-predict: %s; see --help\n", error.c_str());
    return 2;
}

int output_error() {
    std::fprintf(stderr, "quillby-predict: could not write the output: %s\n", std::strerror(errno));
    return 1;
}

bool flushed(std::FILE* out) {
    return std::fflush(out) == 0 && !std::ferror(out);
}

}  // namespace

int main(int argc, char** argv) {
    PredictRequest req;
    std::string error;
    if (!parse_request(argc, argv, req, error)) return usage_error(error);
    if (req.help) {
        print_help(stdout);
        if (flushed(stdout)) return 0;
        std::fprintf(stderr, "quillby-predict: could not write the help: %s\n", std::strerror(errno));
        return 1;
    }
    if (req.list_places) return write_place_list(stdout) ? 0 : output_error();
    if (req.list_stations) return write_station_list(stdout) ? 0 : output_error();
    if (req.nearest_station) return write_nearest_station(stdout, req) ? 0 : output_error();
    clock_init_tz_for_year(req.year);
    database_places();   // built once, before any thread reads it
    if (req.all_places) return write_all_places(stdout, req) ? 0 : output_error();
    if (req.have_png || req.have_print) {
        if (!write_chart_files(req, error)) {
            std::fprintf(stderr, "quillby-predict: %s\n", error.c_str());
            return 1;
        }
        if (req.sections.empty()) return 0;
    }
    return write_out(stdout, one_place(req)) && flushed(stdout) ? 0 : output_error();
}
