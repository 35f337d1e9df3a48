#pragma once
// Seasonal ratings of fish species: piecewise-linear season curves and the
// list ordered best first.
#include <cstdint>

constexpr int kSeasonPoints = 8;
constexpr int kSpeciesNameBytes = 18;   // up to 17 characters and the terminator
constexpr int kMaxSpecies = 10;

// One breakpoint of a season curve.
struct SeasonPoint {
    int16_t day;     // day of the year, 0..365, ascending
    int16_t base;    // level at that day, percent
    int16_t slope;   // change after that day, quarter-points per day
};

struct SpeciesSeason {
    const char* name;
    SeasonPoint point[kSeasonPoints];
};

struct SpeciesTable {
    const SpeciesSeason* species;
    int count;
};

extern const SpeciesTable freshwater_species;   // 8 species, inland places
extern const SpeciesTable saltwater_species;    // 10 species, coastal places without tide

struct SpeciesEntry {
    char name[kSpeciesNameBytes];
    int16_t value;   // percent
};

// Whether the species key is for a site's waters: the tables rate the fish of
// Pennsylvania and the Delaware estuary, the box 38 45'..43 00' N,
// 74 00'..81 00' W (DDMM, west positive). Elsewhere the chart leaves the key out.
bool species_key_applies(int latitude_ddmm, int longitude_ddmm);

// The rating (percent, 0 or more) of one species on evaluation day m.
int16_t species_value(const SpeciesSeason& species, int m);

// Rates every species of `table` on evaluation day m into `out` (room for
// kMaxSpecies), best first, equal values in table order; returns the count.
int sort_species(const SpeciesTable& table, int m, SpeciesEntry* out);
