#pragma once
// The place-database options of quillby-predict: --place, --list-places and
// --all-places.
#include <cstdio>
#include <string>

#include "tools/predict_request.h"
#include "tools/sink.h"

// --place NAME: the one place of the database with that name (as stored or as
// shown; exact spelling before any case), or "Name, Area". A coastal station is
// taken as --station would take it. An unknown name is refused with the names
// that sound alike, a name of several places with the first ten of them.
bool option_place(PredictRequest& req, const std::string& value, std::string& error);
// --place-id R,A,P: a place of the database by its indexes (as --list-places
// prints them), for places whose "Name, Area" is not unique.
bool option_place_id(PredictRequest& req, const std::string& value, std::string& error);
// --list-places: print the database as CSV, no place or date needed.
bool option_list_places(PredictRequest& req, const std::string& value, std::string& error);
// --all-places: the chosen sections for every place of the database, as CSV.
bool option_all_places(PredictRequest& req, const std::string& value, std::string& error);

// Cross-option checks of these options. False with a reason.
bool check_places_request(const PredictRequest& req, std::string& error);

// Writes every place of the database as CSV: region, area and place index,
// region, area and place name, latitude and longitude (DDMM), time zone.
// Returns false when the output could not be written.
bool write_place_list(OutputSink& sink);

// Writes the requested section for every place of the database and every date
// of the request: the CSV header once, prefixed by the place columns, then the
// rows of each place in table order, date by date. Places are computed on
// req.jobs threads; the output is the same for any number. Returns false when
// the output could not be written. Each chunk of places goes to the sink as
// soon as it is its turn; memory does not grow with the number of dates.
bool write_all_places(OutputSink& sink, const PredictRequest& req);
