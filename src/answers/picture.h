#pragma once
// The chart of a query's place and date as a picture: drawn by the chart's
// own code on a graphics context of the caller's (a picture neither waits
// nor polls a keyboard), encoded as PNG into a sink.
#include "answers/query.h"
#include "answers/sink.h"
#include "pc/graphics.h"
#include "predict/records.h"

// Draws the chart of the query's one place and its first date on `gc` (the
// screen kind and tide of the query), titled with the place's shown name
// (the coordinates of a position). The draw's prediction goes to
// `prediction` if given. False with the chart's one-line message when
// graphics mode failed. Any thread, each on a context of its own.
bool draw_query_chart(const Query& query, GrContext& gc, Problem& problem, Prediction* prediction = nullptr);

// The picture on `gc` as PNG into the sink. False with the reason when the
// sink could not take it.
bool write_png(const GrContext& gc, OutputSink& sink, Problem& problem);
