#pragma once
// The web API's name search: the one search over every place the programs
// know (places/lookup.h: the database's places and coastal stations, the
// tide database's stations, the towns of the world, the US ZIP codes),
// its results as JSON.
#include <cstddef>
#include <string>

#include "places/lookup.h"

// The results as a JSON array of objects, best first, with a newline at its
// end: id (what the parameter `param` takes to name it: "5,2,7" for
// place-id, a station's number for station-id, a town's slug or a ZIP code
// for town), param, kind ("place", "station", "town" or "zip"), name, area
// (a database place's list; a ZIP code's city), region (state or province),
// country (ISO code), zone (IANA; "" for the database's places, which keep
// the PC clock's rule), population (0 where unknown), latitude and
// longitude (DDMM, north and west positive).
std::string search_results_json(const LookupAnswer& answer);
