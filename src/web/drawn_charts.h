#pragma once
// Charts drawn once for every request that asks for them: the page asks for
// a date's picture and its sections at the same time, and both come from one
// drawing (its picture and the prediction it was drawn from). A chart being
// drawn is waited for; the last kKeptCharts drawn are kept.
#include <memory>
#include <string>

#include "answers/query.h"
#include "pc/graphics_context.h"
#include "predict/records.h"

constexpr size_t kKeptCharts = 64;

struct DrawnChart {
    bool ok;                 // false: the chart could not be drawn (`error` says why)
    std::string error;
    std::string png;         // the picture as PNG
    Prediction prediction;   // the chart's prediction
};

// The chart of the query's place and first date (its year, screen kind and
// tide), drawn on this thread unless another is drawing it or has drawn it.
std::shared_ptr<const DrawnChart> drawn_chart(const Query& query);
// A graphics context of this thread's own, as new (every pixel 0, nothing
// set): a worker draws each chart on the same one. A context is 300 KB, which
// the server's allocator takes from the system and gives back each time
// (its fixed mmap threshold), and mapping and unmapping it on every core at
// once costs more than drawing the chart.
GrContext& fresh_thread_context();
// How many charts drawn_chart has drawn so far (not found kept or being drawn).
size_t drawn_chart_count();
