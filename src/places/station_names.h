#pragma once
// Finding the tide database's stations by the names users type: the batch
// tool's --station steps, on the candidates of the one name search
// (places/lookup.h) where a step compares whole names.
#include <string>
#include <vector>

// The stations a typed name means, from the first of these steps that finds
// any: the whole name as spelled; ignoring case (ASCII letters); the name
// before a comma and after it the start of its region or country ("Sandy
// Point, ME", "Bergen, Norway"), ignoring case; the start of a name; a part
// of a name.
std::vector<int> stations_for_typed(const std::string& typed);
// Stations whose name, up to its first comma, sounds like `typed` up to its
// first comma (the code of the name search).
std::vector<int> stations_sounding_like(const std::string& typed);
