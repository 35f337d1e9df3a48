#pragma once
// The output of a request's one place: every date's sections as JSON or CSV.
#include <string>

#include "tools/predict_request.h"
#include "tools/sink.h"

// For every date of the request: one JSON object (an array of them for a
// range), or per section one CSV header and its rows, sections separated by
// an empty line. The request names one place (--at, --station, --place).
// Each date goes to the sink as soon as it is done (a CSV section after the
// first waits in a temporary file until the first is complete). False when
// the sink failed; the run stops there.
bool write_place_output(const PredictRequest& req, OutputSink& sink);
// The same output as one string.
std::string place_output(const PredictRequest& req);
