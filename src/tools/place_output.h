#pragma once
// The output of a request's one place: every date's sections as JSON or CSV.
#include <string>

#include "tools/request.h"

// For every date of the request: one JSON object (an array of them for a
// range), or per section one CSV header and its rows, sections separated by
// an empty line. The request names one place (--at, --station, --place).
std::string place_output(const PredictRequest& req);
