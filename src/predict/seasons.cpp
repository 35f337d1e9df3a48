#include "predict/seasons.h"

#include <cstring>

// Each breakpoint: day, base, slope.
#define P(day, base, slope) {day, base, slope}

static const SpeciesSeason freshwater[] = {
    {"Catfish",         {P(0,  2,  +1), P( 97, 25,  +6), P(133, 80, -5), P(157, 50,  0), P(168, 50, +5), P(210, 100, -4), P(312,  2, 0), P(365,  2, 0)}},
    {"Crappie",         {P(0, 10,   0), P( 37, 10, +13), P( 68, 90, -3), P(174, 20,  0), P(221, 20, +4), P(248,  50, -5), P(278, 10, 0), P(365, 10, 0)}},
    {"Largemouth Bass", {P(0, 10,   0), P( 37, 10,  +4), P(113, 90, -6), P(174,  5,  0), P(248,  5, +3), P(300,  50, -4), P(350,  5, 0), P(365,  5, 0)}},
    {"Striped Bass",    {P(0, 80,  -2), P(133, 25, +10), P(151, 70,  0), P(210, 70,  0), P(265, 70, -6), P(290,  30, +6), P(332, 90, 0), P(365, 90, 0)}},
    {"Sunfish",         {P(0,  2,   0), P( 84,  2,  +8), P(133, 95, -6), P(181, 25,  0), P(234, 25, +3), P(265,  50, -8), P(290,  2, 0), P(365,  2, 0)}},
    {"Trout",           {P(0, 50,   0), P( 43, 50, +80), P( 45, 90, -3), P(181,  0,  0), P(299,  0, +90), P(304, 90, -2), P(332, 75, -3), P(365, 50, 0)}},
    {"Walleye",         {P(0, 30,  +3), P( 68, 80,  -5), P(133,  5, -1), P(151,  2,  0), P(151,  2,  0), P(151,   2,  0), P(300,  2, +1), P(365, 25, 0)}},
    {"White Bass",      {P(0, 20,   0), P( 51, 20,  +7), P( 97, 95, -4), P(168, 25,  0), P(234, 25, +2), P(265,  40, -6), P(290,  2, 0), P(365,  2, 0)}},
};

static const SpeciesSeason saltwater[] = {
    {"Speckled Trout",   {P(0, 10, 0), P(105, 10,  +7), P(151, 90,   0), P(185, 90, -6), P(221, 40,   0), P(249, 40,  +4), P(309, 95,  -5), P(365, 20, 0)}},
    {"Redfish",          {P(0, 10, 0), P( 20, 10,  +7), P( 71, 95,  -6), P(126, 15,  0), P(221, 15,  +6), P(269, 90,   0), P(341, 90, -12), P(365, 20, 0)}},
    {"Flounder",         {P(0, 20, 0), P(144, 20,  +5), P(175, 60,   0), P(211, 60,  0), P(258, 60,  +3), P(309, 100, -4), P(350, 60,   0), P(365, 60, 0)}},
    {"Black Drum",       {P(0, 20, 0), P(  9, 20, +11), P( 31, 80,   0), P(105, 80, -11), P(126, 20,  0), P(279, 20,  +6), P(325, 90,  -7), P(365, 20, 0)}},
    {"Croaker",          {P(0,  0, 0), P( 60,  0,  +3), P(162, 80,  -6), P(211, 10,  0), P(258, 10, +10), P(293, 95,  -8), P(341,  0,   0), P(365,  0, 0)}},
    {"Pompano",          {P(0,  0, 0), P( 60,  0,  +5), P(114, 70,  -7), P(144, 20,  0), P(227, 20,  +7), P(258, 70,  -5), P(312,  0,   0), P(365,  0, 0)}},
    {"Sheepshead",       {P(0, 85, 0), P( 52, 85,  -8), P( 83, 20,   0), P(158, 20,  0), P(227, 20,   0), P(279, 20,  +9), P(309, 85,   0), P(365, 85, 0)}},
    {"Spanish Mackerel", {P(0,  0, 0), P( 60,  0,  +5), P(114, 70,  -7), P(144, 20,  0), P(211, 20,  +7), P(242, 70,  -5), P(293,  0,   0), P(365,  0, 0)}},
    {"Sailfish",         {P(0,  0, 0), P(144,  0,  +3), P(158, 10,  +6), P(197, 70, -7), P(237,  5,  -1), P(258,  0,   0), P(300,  0,   0), P(365,  0, 0)}},
    {"Tarpon",           {P(0,  0, 0), P(105,  0,  +4), P(158, 50,  -8), P(190, 10,  0), P(258, 10,  +6), P(279, 40,  -4), P(325,  0,   0), P(365,  0, 0)}},
};

#undef P

const SpeciesTable freshwater_species = {freshwater, sizeof freshwater / sizeof freshwater[0]};
const SpeciesTable saltwater_species = {saltwater, sizeof saltwater / sizeof saltwater[0]};

int16_t species_value(const SpeciesSeason& species, int m) {
    // The breakpoint before the first one on day m or later; the last one past day 365.
    int p = kSeasonPoints - 1;
    for (int n = 0; n < kSeasonPoints; ++n) {
        if (species.point[n].day >= m) {
            p = n > 0 ? n - 1 : 0;
            break;
        }
    }
    const SeasonPoint& bp = species.point[p];
    const int16_t product = static_cast<int16_t>(static_cast<int16_t>(m - bp.day) * bp.slope);
    const int16_t value = static_cast<int16_t>(bp.base + product / 4);
    return value < 0 ? int16_t{0} : value;
}

int sort_species(const SpeciesTable& table, int m, SpeciesEntry* out) {
    const int n = table.count < kMaxSpecies ? table.count : kMaxSpecies;
    for (int k = 0; k < n; ++k) {
        std::strncpy(out[k].name, table.species[k].name, kSpeciesNameBytes - 1);
        out[k].name[kSpeciesNameBytes - 1] = '\0';
        out[k].value = species_value(table.species[k], m);
    }
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int k = 0; k + 1 < n; ++k) {
            if (out[k].value < out[k + 1].value) {
                const SpeciesEntry hold = out[k];
                out[k] = out[k + 1];
                out[k + 1] = hold;
                exchanged = true;
            }
        }
    }
    return n;
}

bool species_key_applies(int latitude_ddmm, int longitude_ddmm) {
    return latitude_ddmm >= 3845 && latitude_ddmm <= 4300 && longitude_ddmm >= 7400 && longitude_ddmm <= 8100;
}
