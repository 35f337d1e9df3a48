/*
 * Renders the predictions for a request's one place as a single string, in JSON or CSV. The
 * sections, the target and its geometry are looked up once; then one Job is restarted for each
 * date and handed to the sections, which append their text. JSON goes out date by date, while CSV
 * collects a block per section and joins the blocks at the end.
 */
#include "tools/place_output.h"

#include <vector>

#include "pc/zone.h"
#include "tools/job.h"
#include "tools/output.h"
#include "tools/sections.h"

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
    // station_id and zone are written just when set, so a reader must treat both keys as optional.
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
    // Row 1 is the job's own date; row 0 is the day before it.
    out += ",\n  \"date\": \"" + event_row_date(job, 1) + "\"";
    for (int i = 0; i < count; ++i) {
        out += ",\n  \"";
        out += list[i]->name;
        out += "\": ";
        list[i]->write_json(out, job);
    }
    out += "\n}";
}

}  // namespace

std::string place_output(const PredictRequest& req) {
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
        // In a range, a section whose rows carry no date gets a leading date column; the header
        // must gain it under the same test as the rows below.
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
            // Puts the date before each row: "a\nb\n" on March 1 1994 becomes
            // "1994-03-01,a\n1994-03-01,b\n". Rows must end in a newline, as the next start is
            // taken from the one found.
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
