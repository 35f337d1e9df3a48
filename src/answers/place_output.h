#pragma once
// The sections of a query's one place: every date's as JSON or CSV.
#include <string>

#include "answers/query.h"
#include "answers/sink.h"
#include "predict/records.h"

// For every date of the query: one JSON object (an array of them for a
// range), or per section one CSV header and its rows, sections separated by
// an empty line. Each date goes to the sink as soon as it is done (a CSV
// section after the first waits in a temporary file until the first is
// complete). `drawn`, when given, is the chart's prediction of the query's
// one date (the same target, date and geometry), so it is not computed
// again. False when the sink failed; the writing stops there.
bool write_sections(const Query& query, OutputSink& sink, const Prediction* drawn = nullptr);
// The same output as one string.
std::string sections_text(const Query& query, const Prediction* drawn = nullptr);
