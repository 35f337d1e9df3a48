#pragma once
// From the names people type to places: a database place by its name or its
// triple, a tide station by its name (the coastal list first, then the
// harmonic database) or its id. Each reader sets the query's place and marks
// its input given, or says in a problem why it can't (with the candidates or
// the names that sound alike).
#include <string>

#include "answers/query.h"

// NAME or "Name, Area": the one database place of that name (as stored or as
// shown; exact spelling before any case). A coastal station is taken as one.
bool resolve_place(Query& query, const std::string& typed, Problem& problem);
// R,A,P: a database place (or coastal station) by its indexes, as the place list gives them.
bool resolve_place_id(Query& query, const std::string& typed, Problem& problem);
// NAME: a station of the coastal list by its name as listed (a sub-entry also
// without its leading dot and blanks); else a station of the harmonic database
// by its whole name, then by a part of one name only.
bool resolve_station(Query& query, const std::string& typed, Problem& problem);
// N: a station of the harmonic database by its id.
bool resolve_station_id(Query& query, const std::string& typed, Problem& problem);

// NAME: a town of the world, a US ZIP code or a place of the database, by the
// name search (places/lookup.h): "Lancaster PA", "London, Ontario", "17601";
// the best found by its whole name, its start or a part of it (a town of
// Pennsylvania that the database holds is the database's place). A name found
// only by its sound is refused with the names found, as is a region or
// country after a comma that names nothing.
bool resolve_town(Query& query, const std::string& typed, Problem& problem);
// ID: a town by its GeoNames id or its slug ("lancaster-pennsylvania-us"), as
// the town list and the name search give them, or a ZIP code (five digits).
// A town of the place database is that place.
bool resolve_town_id(Query& query, const std::string& typed, Problem& problem);

// "Name, Region, Country" of a place the name search found ("17601 Lancaster, ..." for a ZIP code).
struct NamedPlace;
std::string found_label(const NamedPlace& place);

// "\"NAME\" (id N)" of a station of the harmonic database.
std::string station_label(int index);
