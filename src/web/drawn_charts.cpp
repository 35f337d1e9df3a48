/*
 * Draws a chart once and shares the result between threads. The first thread to ask for a key puts
 * an unfinished Entry in the map and draws without the lock, while later ones find that entry and
 * wait for it. All the shared state here is guarded by one mutex. A finished chart stays until
 * newer ones push it out.
 */
#include "web/drawn_charts.h"

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "answers/picture.h"
#include "answers/sink.h"
#include "pc/graphics.h"

namespace {

struct Entry {
    bool done = false;
    std::shared_ptr<const DrawnChart> chart;
};

std::mutex lock;
std::condition_variable drawn;
std::unordered_map<std::string, std::shared_ptr<Entry>> entries;
std::list<std::string> kept;   // keys of the charts drawn, the latest first
size_t draws = 0;

// What makes one chart: the place, the date, the year, the screen and the tide.
std::string chart_key(const Query& q) {
    // Only the first date enters the key, as a DrawnChart holds one date.
    const CivilDate& d = q.dates.front();
    return place_id_text(*q.place) + "/" + std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
           std::to_string(d.day) + "/" + std::to_string(static_cast<int>(q.screen_kind)) + (q.tide_off ? "/off" : "/on");
}

std::shared_ptr<const DrawnChart> draw(const Query& query) {
    auto chart = std::make_shared<DrawnChart>();
    GrContext& gc = fresh_thread_context();
    Problem problem;
    chart->ok = draw_query_chart(query, gc, problem, &chart->prediction);
    if (chart->ok) {
        OutputSink sink = sink_to_string();
        chart->ok = write_png(gc, sink, problem);
        chart->png = std::move(sink.text);
        if (!chart->ok) problem.text = "the picture could not be made: " + problem.text;
    }
    if (!chart->ok) chart->error = problem.text;
    return chart;
}

}  // namespace

GrContext& fresh_thread_context() {
    thread_local const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
    // The context is rebuilt in place, so each call on a thread returns the same address and wipes
    // what the previous call's user drew.
    std::destroy_at(gc.get());
    std::construct_at(gc.get());
    return *gc;
}

std::shared_ptr<const DrawnChart> drawn_chart(const Query& query) {
    const std::string key = chart_key(query);
    std::shared_ptr<Entry> entry;
    {
        std::unique_lock<std::mutex> hold(lock);
        auto it = entries.find(key);
        if (it != entries.end()) {
            // This copy keeps the entry alive even if the map drops it before the waiting thread
            // wakes.
            entry = it->second;
            drawn.wait(hold, [&] { return entry->done; });
            return entry->chart;
        }
        entry = std::make_shared<Entry>();
        entries[key] = entry;
        ++draws;
    }
    std::shared_ptr<const DrawnChart> chart = draw(query);
    {
        std::lock_guard<std::mutex> hold(lock);
        entry->chart = chart;
        entry->done = true;
        if (chart->ok) {
            kept.push_front(key);
            // The order is that of drawing, and finding a chart does not renew it.
            if (kept.size() > kKeptCharts) {
                entries.erase(kept.back());
                kept.pop_back();
            }
        } else {
            // A failed chart still reaches the threads already waiting, but the next request draws
            // again.
            entries.erase(key);
        }
    }
    drawn.notify_all();
    return chart;
}

size_t drawn_chart_count() {
    std::lock_guard<std::mutex> hold(lock);
    return draws;
}
