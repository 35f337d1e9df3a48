/*
 * Writes the sections a query asks for, for each of its dates, as JSON or CSV. One Job is
 * restarted per date and the section writers draw their results from it. JSON goes out date by
 * date; CSV is grouped by section, so the first section streams while the rows of the others wait
 * in a Spill each and follow at the end. A prediction from an already drawn chart can save
 * computing it again.
 */
#include "answers/place_output.h"

#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#include "answers/formats.h"
#include "answers/job.h"
#include "answers/json.h"
#include "answers/sections.h"
#include "pc/zone.h"
#include "places/stations.h"
#include "places/towns.h"

namespace {

// Size of the section list in write_sections, passed along as the limit for filling it.
constexpr int kMaxSections = 32;

// The place as a JSON object.
void put_place_json(std::string& out, const PlaceRecord& target) {
    JsonObject o(out);
    o.text("name", target.name)
        .text("list", target.list_name)
        .integer("latitude", target.site.latitude_ddmm)
        .integer("longitude", target.site.longitude_ddmm)
        .integer("time_zone", target.site.time_zone_hours);
    // Station ids count from 1, while a town index counts from 0. That is why the test here is > 0
    // and the one for towns is >= 0.
    if (target.station_id > 0) o.text("station_id", tide_stations[target.station_id - 1].id);
    if (target.site.zone != 0) o.text("zone", zone_name(target.site.zone));
    if (target.town >= 0) {
        const TownEntry& w = towns[target.town];
        o.integer("town_id", w.geoname_id)
            .text("slug", town_slug_of(target.town))
            .text("country", region_country(town_region(target.town)))
            .integer("population", static_cast<long>(w.population));
    }
    if (target.zip >= 0) {
        // The record holds the code itself; its table index has to be looked up before the text
        // and the region can be read.
        const int zip = zip_index(static_cast<uint32_t>(target.zip));
        o.text("zip", zip_text(zip)).text("country", region_country(town_regions[zip_codes[zip].region]));
    }
}

// One date's JSON object, without a newline at its end.
void put_json(std::string& out, Job& job, const Section* const* list, int count) {
    JsonObject o(out, "\n  ");
    // key() returns the output text, so the nested object is written directly behind its name,
    // without an intermediate string. The sections below are added the same way.
    put_place_json(o.key("place"), *job.place);
    o.text("date", event_row_date(job, 1));
    for (int i = 0; i < count; ++i) list[i]->write_json(o.key(list[i]->name), job);
}

// The rows of a later CSV section while the first one streams: kept in an
// unnamed temporary file (in memory where none can be made), copied out in
// order at the end.
struct Spill {
    // Null means the rows are kept in `text`; it must be set before the first add().
    std::FILE* file = nullptr;
    std::string text;
    bool failed = false;

    Spill() = default;
    Spill(const Spill&) = delete;
    Spill& operator=(const Spill&) = delete;

    void add(const std::string& rows) {
        if (file) {
            // add() returns nothing, so a short write is remembered here and reported by
            // copy_to().
            failed |= std::fwrite(rows.data(), 1, rows.size(), file) != rows.size();
        } else {
            text += rows;
        }
    }
    // Copies everything to the sink, flushing as it goes.
    bool copy_to(OutputSink& sink) {
        if (!file) {
            sink.text += text;
            return sink_flush(sink);
        }
        // The stream was being written, and C requires a flush or a reposition before it may be
        // read; the flush also brings out late write errors.
        if (failed || std::fflush(file) != 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;
        char buffer[1 << 16];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            sink.text.append(buffer, n);
            if (!sink_flush(sink)) return false;
        }
        // fread gives 0 both at the end and on an error, and only ferror tells them apart.
        return !std::ferror(file);
    }
    ~Spill() {
        if (file) std::fclose(file);
    }
};

// One date's CSV rows of a section, each led by the date where the section's
// rows carry none of their own and the request is a range.
void put_csv_rows(std::string& out, std::string& rows, const Query& req, const Section& section, Job& job) {
    // Without a range, or where the rows carry their own dates, the section can write straight to
    // the output.
    if (!req.date_range || section.dated_rows) {
        section.write_csv(out, job);
        return;
    }
    rows.clear();
    section.write_csv(rows, job);
    // Each row must begin with its date: on 9 March 2024 the row 1,5:36 becomes 2024-03-09,1,5:36.
    // CivilDate months count from 0, hence the + 1.
    const std::string date_column = iso_date(job.date.year, job.date.month + 1, job.date.day) + ",";
    for (size_t start = 0; start < rows.size();) {
        // Relies on the section ending its last row with a newline, as CsvRow does; the copied
        // length includes it.
        const size_t end = rows.find('\n', start);
        out += date_column;
        out.append(rows, start, end - start + 1);
        start = end + 1;
    }
}

void put_csv_header(std::string& out, const Query& req, const Section& section, TideUnit units) {
    // The same test as in put_csv_rows, so the header has a date column exactly when the rows do.
    // Change both together.
    if (req.date_range && !section.dated_rows) out += "date,";
    // The metres header is used only by sections that have one; the others keep a single header
    // for both units.
    out += units == TideUnit::metres && section.csv_header_metres ? section.csv_header_metres : section.csv_header;
    out += '\n';
}

}  // namespace

bool write_sections(const Query& req, OutputSink& sink, const Prediction* drawn) {
    const Section* list[kMaxSections];
    const int count = requested_sections(req, list, kMaxSections);
    const PlaceRecord target = query_place(req);
    const ChartGeometry geometry = query_geometry(req, target);
    const TideUnit units = query_units(req, target);
    Job job;
    // The drawn prediction belongs to a single date, so with several dates each one is computed
    // afresh.
    if (drawn && req.dates.size() != 1) drawn = nullptr;
    if (req.format == Format::json) {
        if (req.date_range) sink.text += "[\n";
        for (size_t d = 0; d < req.dates.size(); ++d) {
            job_start(job, target, req.dates[d], geometry);
            // job_start does not touch the units, so they are set after it for each date.
            job.units = units;
            if (drawn) job_take_prediction(job, *drawn);
            if (d > 0) sink.text += ",\n";
            put_json(sink.text, job, list, count);
            if (!sink_flush(sink)) return false;
        }
        // A range is an array even if it holds one date; a single date outside a range is a bare
        // object.
        sink.text += req.date_range ? "\n]\n" : "\n";
        return sink_flush(sink);
    }
    // CSV: the first section's rows go out date by date; the others wait
    // their turn in spill files.
    std::vector<Spill> spills(static_cast<size_t>(count > 0 ? count - 1 : 0));
    // A single date's rows are few enough for memory. Where tmpfile returns null, the spill falls
    // back to memory as well.
    if (req.dates.size() > 1)
        for (Spill& spill : spills) spill.file = std::tmpfile();
    if (count > 0) put_csv_header(sink.text, req, *list[0], units);
    std::string rows, text;
    for (const CivilDate& date : req.dates) {
        job_start(job, target, date, geometry);
        job.units = units;
        if (drawn) job_take_prediction(job, *drawn);
        if (count > 0) put_csv_rows(sink.text, rows, req, *list[0], job);
        for (int i = 1; i < count; ++i) {
            // `text` and `rows` live outside the loop, so their storage is reused from date to
            // date.
            text.clear();
            put_csv_rows(text, rows, req, *list[i], job);
            spills[static_cast<size_t>(i - 1)].add(text);
        }
        if (!sink_flush(sink)) return false;
    }
    for (int i = 1; i < count; ++i) {
        // An empty line separates the sections, each of which has its own header.
        sink.text += '\n';
        put_csv_header(sink.text, req, *list[i], units);
        if (!spills[static_cast<size_t>(i - 1)].copy_to(sink)) {
            // If the sink failed, it already holds its error. Otherwise the spill file did, and
            // that is recorded here, with EIO where errno is 0.
            if (!sink.failed) {
                sink.failed = true;
                sink.error = errno ? errno : EIO;
            }
            return false;
        }
    }
    return sink_flush(sink);
}

std::string sections_text(const Query& req, const Prediction* drawn) {
    OutputSink sink = sink_to_string();
    write_sections(req, sink, drawn);
    // A member of a local is not moved on return by itself, so without std::move the whole text
    // would be copied.
    return std::move(sink.text);
}
