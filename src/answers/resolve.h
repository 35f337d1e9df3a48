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

// "\"NAME\" (id N)" of a station of the harmonic database.
std::string station_label(int index);
