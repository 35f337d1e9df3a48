#pragma once
// Finding places and stations of the database by the names users type.
#include <string>
#include <vector>

#include "places/current.h"

// Database places (stations_only: coastal stations) named `name`, and when
// `list` is given, in the area of that name. A stored name matches as stored
// or as shown (a sub-entry without its leading dot); exact spelling first,
// and only when nothing is spelled so, ignoring case. Headings never match.
std::vector<PlaceRef> places_named(const std::string& name, const std::string* list, bool stations_only);

// The place a typed "Name" or "Name, Area" means: every candidate, tried first
// as a whole name, then with the text after each ", " (from the last) as the
// area.
std::vector<PlaceRef> places_for_typed(const std::string& typed, bool stations_only);

// "Name, Area" of a database place.
std::string place_label(const PlaceRef& place);
// "Name, Area (LAT,LON)" of a database place, DDMM.
std::string place_label_with_coordinates(const PlaceRef& place);

// Up to `most` names of the database (stations_only: of the stations) that
// sound like `typed`, as "Name, Area" in double quotes, comma-separated, with
// " ..." when there are more; empty when none.
std::string sound_alike(const std::string& typed, bool stations_only, int most);
