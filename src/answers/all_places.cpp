// --all-places: one section for every place of the database and every date,
// computed on several threads and written in database order.
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "answers/all_places.h"
#include "answers/csv.h"
#include "answers/formats.h"
#include "answers/sections.h"
#include "places/current.h"
#include "places/tables.h"

namespace {

constexpr int kMaxSections = 32;
constexpr size_t kPlacesPerChunk = 32;

// The columns that lead every row of a place, with the comma after them.
std::string place_columns(const PlaceRef& p, const PlaceRecord& r) {
    std::string out;
    {
        CsvRow row(out);
        row.integer(p.region_index).integer(p.area_index).integer(p.place_index).text(r.list_name).text(r.name).empty();
    }
    out.pop_back();   // the row's end: the section's row follows
    return out;
}

// The rows of one chunk of places for one date.
struct Chunk {
    size_t date_index;
    size_t first_place;
    size_t end_place;
};

void write_chunk(std::string& out, const Query& req, const Section& section, const Chunk& c) {
    const std::vector<PlaceRef>& places = database_places();
    const CivilDate& date = req.dates[c.date_index];
    std::string rows;
    Job job;
    for (size_t k = c.first_place; k < c.end_place; ++k) {
        const PlaceRef& p = places[k];
        const std::string columns = place_columns(p, place_record(p));
        const PlaceRecord target = place_record(p);
        job_start(job, target, date, query_geometry(req, target));
        rows.clear();
        section.write_csv(rows, job);
        std::string date_column;
        if (req.date_range && !section.dated_rows) date_column = iso_date(date.year, date.month + 1, date.day) + ",";
        size_t start = 0;
        while (start < rows.size()) {
            size_t end = rows.find('\n', start);
            if (end == std::string::npos) end = rows.size();
            out += columns;
            out += date_column;
            out.append(rows, start, end - start);
            out += '\n';
            start = end + 1;
        }
    }
}

// Chunks handed to the workers in order and written in the same order; the
// workers stay at most `window` chunks ahead of the writer, so the texts in
// flight live in a ring of that many slots and memory does not grow with the
// range. Chunk k covers date k / per_date, places from (k % per_date) * 32.
struct Pipeline {
    std::mutex lock;
    std::condition_variable changed;
    size_t chunk_count = 0;
    size_t per_date = 0;       // chunks of one date
    std::vector<std::string> texts;   // ring: chunk k in slot k % window
    std::vector<bool> done;
    size_t next = 0;       // next chunk to hand out
    size_t written = 0;    // chunks written so far
    size_t window = 0;
    bool stop = false;     // the output failed: no more work
};

Chunk chunk_at(const Pipeline& pl, size_t k) {
    const size_t place_count = database_places().size();
    const size_t first = (k % pl.per_date) * kPlacesPerChunk;
    return {k / pl.per_date, first, std::min(place_count, first + kPlacesPerChunk)};
}

void worker(Pipeline& pl, const Query& req, const Section& section) {
    for (;;) {
        size_t k;
        {
            std::unique_lock<std::mutex> hold(pl.lock);
            pl.changed.wait(hold, [&] { return pl.stop || pl.next >= pl.chunk_count || pl.next < pl.written + pl.window; });
            if (pl.stop || pl.next >= pl.chunk_count) return;
            k = pl.next++;
        }
        std::string text;
        write_chunk(text, req, section, chunk_at(pl, k));
        {
            std::lock_guard<std::mutex> hold(pl.lock);
            pl.texts[k % pl.window] = std::move(text);
            pl.done[k % pl.window] = true;
        }
        pl.changed.notify_all();
    }
}

}  // namespace

bool write_all_places(OutputSink& sink, const Query& req, int jobs_wanted, AllPlacesProgress* progress) {
    const Section* list[kMaxSections];
    requested_sections(req, list, kMaxSections);
    const Section& section = *list[0];
    const std::vector<PlaceRef>& places = database_places();

    sink.text += "region,area,place,area_name,place_name,";
    if (req.date_range && !section.dated_rows) sink.text += "date,";
    sink.text += section.csv_header;
    sink.text += '\n';
    if (!sink_flush(sink)) return false;

    Pipeline pl;
    pl.per_date = (places.size() + kPlacesPerChunk - 1) / kPlacesPerChunk;
    pl.chunk_count = pl.per_date * req.dates.size();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned jobs = jobs_wanted > 0 ? static_cast<unsigned>(jobs_wanted) : cores;
    pl.window = 4 * static_cast<size_t>(jobs);
    pl.texts.resize(pl.window);
    pl.done.assign(pl.window, false);

    std::vector<std::thread> threads;
    for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker, std::ref(pl), std::cref(req), std::cref(section));
    bool ok = true;
    size_t places_done = 0;
    const size_t places_total = places.size() * req.dates.size();
    for (size_t k = 0; k < pl.chunk_count && ok; ++k) {
        {
            std::unique_lock<std::mutex> hold(pl.lock);
            pl.changed.wait(hold, [&] { return bool(pl.done[k % pl.window]); });
            sink.text += pl.texts[k % pl.window];
            pl.texts[k % pl.window].clear();
            pl.done[k % pl.window] = false;
        }
        ok = sink_flush(sink);
        const Chunk chunk = chunk_at(pl, k);
        places_done += chunk.end_place - chunk.first_place;
        if (ok && progress) progress->on_progress(places_done, places_total);
        {
            std::lock_guard<std::mutex> hold(pl.lock);
            pl.written = k + 1;
            if (!ok) pl.stop = true;
        }
        pl.changed.notify_all();
    }
    for (std::thread& t : threads) t.join();
    return ok && sink_flush(sink);
}
