#pragma once
// The tables an answer can be: the place database, the harmonic database's
// tide stations, the printer models, and the station nearest a place.
#include "answers/query.h"
#include "answers/sink.h"
#include "pc/print_service.h"

// Every place of the database as CSV: region, area and place index, region,
// area and place name, latitude and longitude (DDMM), time zone.
bool write_place_list(OutputSink& sink);
// Every tide station of the harmonic database as CSV: id, name, latitude and
// longitude (DDMM, north and west positive), zone, "reference" or "offset",
// and the id and name of an offset station's reference station.
bool write_station_list(OutputSink& sink);
// The printer models as CSV: index, name, command family, dots per data byte,
// pins, dpi across and down, colour (black, inks or planes); then the print
// service's `queues`, each a row of its name with no index and the family
// "print queue" ("print queue, default" for the default one).
bool write_printer_list(OutputSink& sink, const std::vector<PrintDestination>& queues = {});
// The printer models as a JSON array of {index, name}.
bool write_printer_names_json(OutputSink& sink);
// Every town of the world as CSV: GeoNames id, slug, name, region, country,
// latitude and longitude (DDMM, north and west positive, and degrees, north
// and east positive), zone, population, and the R,A,P of the database place
// that stands for it (empty for most).
bool write_town_list(OutputSink& sink);
// The station nearest the query's place and its distance, as JSON or CSV;
// beyond the reach (places/stations.h, 100 km) none is offered: the answer
// says so, with the reach and the nearest one's distance.
bool write_nearest_station(const Query& query, OutputSink& sink);
// All false when the output could not be written.
