// Species ratings: the season curve rule and the best-first order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "places/current.h"
#include "predict/seasons.h"

namespace {

const SpeciesSeason& species(const SpeciesTable& table, const char* name) {
    for (int k = 0; k < table.count; ++k)
        if (std::strcmp(table.species[k].name, name) == 0) return table.species[k];
    ADD_FAILURE() << "no species " << name;
    return table.species[0];
}

TEST(SpeciesValue, SeasonCurveRule) {
    struct Case { const SpeciesTable* table; const char* name; int m; int value; };
    const Case cases[] = {
        {&freshwater_species, "Trout", 44, 70},        // 50 + (1 * 80) / 4
        {&freshwater_species, "Catfish", 133, 79},     // the breakpoint on day m is not used yet
        {&freshwater_species, "Catfish", 134, 79},     // 80 + (-5) / 4
        {&freshwater_species, "Trout", 167, 0},        // 90 + (122 * -3) / 4 = -1, held at 0
        {&freshwater_species, "Trout", 164, 1},        // 90 + (119 * -3) / 4
        {&freshwater_species, "Striped Bass", 3, 79},  // 80 + (-6) / 4 truncates toward zero
        {&freshwater_species, "Catfish", 2, 2},        // m = 2 uses day 0
        {&freshwater_species, "Striped Bass", 2, 79},
        {&freshwater_species, "Walleye", 151, 1},      // 5 + (18 * -1) / 4 before the repeated days
        {&freshwater_species, "Walleye", 152, 2},
        {&freshwater_species, "Catfish", 366, 2},      // past day 365: the last breakpoint
        {&freshwater_species, "Walleye", 366, 25},
        {&freshwater_species, "Catfish", 210, 102},    // 50 + (42 * 5) / 4: no upper limit
        {&saltwater_species, "Redfish", 350, 63},      // 90 + (9 * -12) / 4
        {&saltwater_species, "Flounder", 366, 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(species_value(species(*c.table, c.name), c.m), c.value) << c.name << " on day " << c.m;
    }
}

std::vector<std::string> names(const SpeciesEntry* list, int n) {
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k) out.emplace_back(list[k].name);
    return out;
}

TEST(SortSpecies, BestFirstWithTiesInTableOrder) {
    SpeciesEntry list[kMaxSpecies];
    // Day 366: the last bases 2, 10, 5, 90, 2, 50, 25, 2.
    ASSERT_EQ(sort_species(freshwater_species, 366, list), 8);
    EXPECT_EQ(names(list, 8), (std::vector<std::string>{"Striped Bass", "Trout", "Walleye", "Crappie",
                                                         "Largemouth Bass", "Catfish", "Sunfish", "White Bass"}));
    for (int k = 0; k + 1 < 8; ++k) EXPECT_GE(list[k].value, list[k + 1].value);

    // Day 2 on the saltwater table: the first bases, with several ties at 0 and 10.
    ASSERT_EQ(sort_species(saltwater_species, 2, list), 10);
    EXPECT_EQ(names(list, 10), (std::vector<std::string>{"Sheepshead", "Flounder", "Black Drum", "Speckled Trout",
                                                          "Redfish", "Croaker", "Pompano", "Spanish Mackerel",
                                                          "Sailfish", "Tarpon"}));
    EXPECT_EQ(list[0].value, 85);
    EXPECT_EQ(list[9].value, 0);
}

TEST(SortSpecies, EntriesCarryTheirOwnValues) {
    SpeciesEntry list[kMaxSpecies];
    const int n = sort_species(saltwater_species, 175, list);
    ASSERT_EQ(n, 10);
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(list[k].value, species_value(species(saltwater_species, list[k].name), 175)) << list[k].name;
    }
    EXPECT_STREQ(list[0].name, "Speckled Trout");   // 90 on its summer plateau
    EXPECT_EQ(list[0].value, 90);
    EXPECT_STREQ(list[1].name, "Croaker");          // 80 + (13 * -6) / 4 = 61
    EXPECT_EQ(list[1].value, 61);
}

}  // namespace

// The key is for the waters of the database: every place and coastal station
// of it is inside, the coasts and towns of elsewhere are not.
TEST(SpeciesKey, AppliesInPennsylvaniaAndTheDelawareEstuaryOnly) {
    for (const PlaceRef& p : database_places()) {
        const PlaceRecord r = place_record(p);
        ASSERT_TRUE(species_key_applies(r.site.latitude_ddmm, r.site.longitude_ddmm)) << r.name;
    }
    const struct {
        int latitude_ddmm, longitude_ddmm;
        bool applies;
    } sites[] = {
        {3847, 7507, true},     // Breakwater Harbor, the bay's mouth
        {4207, 8005, true},     // Erie
        {3856, 7455, true},     // Cape May
        {4736, 12220, false},   // Seattle
        {5747, 15224, false},   // Kodiak
        {2118, 15752, false},   // Honolulu
        {1828, 6604, false},    // San Juan
        {5130, 7, false},       // London
        {3834, 7506, false},    // Ocean City, Maryland
    };
    for (const auto& s : sites)
        EXPECT_EQ(species_key_applies(s.latitude_ddmm, s.longitude_ddmm), s.applies) << s.latitude_ddmm << "," << s.longitude_ddmm;
}
