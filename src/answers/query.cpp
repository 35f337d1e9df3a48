/*
 * Small tests on a query's sections and place, which change nothing.
 */
#include "answers/query.h"

// An empty list gives false for every name, though it stands for the default sections.
bool wants_section(const Query& query, const char* name) {
    for (const std::string& s : query.sections)
        if (s == name) return true;
    return false;
}

bool names_a_station(const Query& query) {
    return query.place && (std::holds_alternative<CoastalStation>(*query.place) ||
                           std::holds_alternative<HarmonicStation>(*query.place));
}
