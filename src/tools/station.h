#pragma once
// The tide-station and chart options of quillby-predict: --station,
// --station-id, --list-stations, --nearest-station, --tz, --tide and --kind.
#include <cstdio>
#include <string>

#include "tools/predict_request.h"

// --station NAME: a station of the coastal list by its name as listed (a
// sub-entry also without its leading dot and blanks); else a station of the
// harmonic database by its whole name, then by a part of one name only.
bool option_station(PredictRequest& req, const std::string& value, std::string& error);
// --station-id N: a station of the harmonic database by its id (--list-stations).
bool option_station_id(PredictRequest& req, const std::string& value, std::string& error);
// --list-stations: print the database's tide stations as CSV.
bool option_list_stations(PredictRequest& req, const std::string& value, std::string& error);
// --nearest-station: name the database's station nearest the place.
bool option_nearest_station(PredictRequest& req, const std::string& value, std::string& error);
// --tz ZONE: the IANA time zone of --at.
bool option_tz(PredictRequest& req, const std::string& value, std::string& error);
// --tide on|off: whether a station's chart shows the tide (default on).
bool option_tide(PredictRequest& req, const std::string& value, std::string& error);
// --kind 0|1|2: the screen kind of the chart (200, 350 or 480 lines; default 2).
bool option_kind(PredictRequest& req, const std::string& value, std::string& error);

// --tz goes with --at only, and not with its ZONE. False with a reason.
bool check_tz_request(const PredictRequest& req, std::string& error);
// Cross-option checks of the place and chart options. False with a reason.
bool check_station_request(const PredictRequest& req, std::string& error);

// Writes every tide station of the database as CSV: id, name, latitude and
// longitude (DDMM, north and west positive), zone, "reference" or "offset",
// and the id and name of an offset station's reference station. False when
// the output could not be written.
bool write_station_list(std::FILE* out);

// The station nearest the request's place and its distance, as JSON or CSV.
std::string nearest_station_text(const PredictRequest& req);
// Writes nearest_station_text. False when the output could not be written.
bool write_nearest_station(std::FILE* out, const PredictRequest& req);
