#pragma once
// The chart of a query's place and date as a picture: drawn by the chart's
// own code on a graphics context of the caller's (a picture neither waits
// nor polls a keyboard), encoded as PNG into a sink.
#include "answers/query.h"
#include "answers/sink.h"
#include "pc/graphics.h"
#include "print/page_print.h"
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

// The chart on `gc` as a page (print/page_print.h) of the query's place and
// first date: in the chart's colours for a PDF document, as the printer
// models print it for a printer.
PagePrint query_page(const Query& query, const GrContext& gc, PageColours colours);
// The chart on `gc` as a one-page PDF document (US Letter) into the file at
// `path`, replaced whole. False with "can't write PATH: reason".
bool write_pdf_file(const Query& query, const GrContext& gc, const std::string& path, std::string& message);
// The chart on `gc` sent as a page to query.print_to, waiting (within the
// send's time limit) for the printer's answer. False with its one line
// ("NAME: reason").
bool send_chart_page(const Query& query, const GrContext& gc, std::string& message);
