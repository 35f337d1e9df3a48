// The API's name search: the one search's results as JSON, and the database's
// places and stations found among the towns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "places/lookup.h"
#include "places/stations.h"
#include "web/endpoints.h"
#include "web/site_search.h"

namespace {

// Limiting a search to these three kinds keeps results of kind town or zip from taking the ranks
// that the tests below pin down.
constexpr unsigned kDatabaseKinds =
    kind_bit(NameKind::place) | kind_bit(NameKind::coastal_station) | kind_bit(NameKind::station);

// Keeps the order of look_up_names, so index 0 is the best-ranked result. The default is every
// kind, so a test of ranks among places and stations has to pass its own mask.
std::vector<PlaceSummary> search(const std::string& typed, unsigned kinds = kEveryKind, size_t most = kMaxSearchResults) {
    std::vector<PlaceSummary> out;
    for (const FoundName& f : look_up_names(typed, kinds, most).found) out.push_back(summarize(f.place));
    return out;
}

}  // namespace

// A round trip for each station: index to name, name to search result, the result's id back to an
// index. Names are compared, not indexes, because stations with equal names may lead back to a
// different index than i.
TEST(SiteSearch, EveryTideStationOfTheDatabaseIsFoundByItsName) {
    for (int i = 0; i < tide_station_count; ++i) {
        // Among the stations of the name (and region), the station itself or
        // the first of equal names.
        const std::string name = station_place_name(i);
        // Asking for stations alone keeps places of the same name from using up the result limit.
        const auto found = search(name, kind_bit(NameKind::station), kMaxSearchResults);
        const auto it = std::find_if(found.begin(), found.end(), [&](const PlaceSummary& s) { return s.name == name; });
        ASSERT_NE(it, found.end()) << name;
        const int at = station_by_id(it->id);
        // A negative index means the id is unknown; stopping here keeps it from indexing
        // tide_stations below.
        ASSERT_TRUE(at >= 0) << name << ": id " << it->id;
        EXPECT_EQ(station_place_name(at), name);
        // The zone is looked up at the found index, not at i, since the result may be another
        // station of that name.
        EXPECT_EQ(it->zone, tide_stations[at].zone);
    }
}

TEST(SiteSearch, DatabaseStationsRankWithThePlaces) {
    struct Case {
        const char* typed;
        std::vector<std::string> first_ids;   // the first results' ids, in order
        const char* among;                    // and this id somewhere in the results
    };
    // The ids in first_ids are a required prefix: further results may follow. An empty list leaves
    // the order open, as for the misspelled "Port Depozit", where noaa/8574008 may stand at any
    // rank.
    const Case cases[] = {
        {"Sandy Hook", {"9,4,8", "noaa/8531680"}, nullptr},         // exact: the place, then the station
        {"sandy hook, new jersey", {"noaa/8531680"}, nullptr},      // the name and its state
        {"sandy hook nj", {"noaa/8531680"}, nullptr},
        {"Port Deposit", {"noaa/8574008"}, nullptr},                // exact
        {"Reedy Point", {"21,1,6", "noaa/8551910"}, nullptr},       // the coastal list's, then the database's
        {"Nawilywily", {}, "noaa/1611400"},                         // sounds alike
        {"Port Depozit", {}, "noaa/8574008"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto found = search(c.typed, kDatabaseKinds);
        // Guards the indexing in the loop below when fewer results come back than are listed.
        ASSERT_GE(found.size(), c.first_ids.size());
        for (size_t k = 0; k < c.first_ids.size(); ++k) EXPECT_EQ(found[k].id, c.first_ids[k]) << k;
        if (c.among) {
            const auto at = std::find_if(found.begin(), found.end(), [&](const PlaceSummary& s) { return s.id == c.among; });
            ASSERT_NE(at, found.end());
            EXPECT_STREQ(at->kind, "station");
        }
    }
    // Exactly 100 also needs the data to hold at least that many matches, so the limit is really
    // reached.
    EXPECT_EQ(search("Alaska", kEveryKind, 100).size(), 100u) << "at most what is asked";
}

TEST(SiteSearch, TheDatabaseHoldsPlacesAndStations) {
    const auto harrisburg = search("Harrisburg", kDatabaseKinds);
    ASSERT_GE(harrisburg.size(), 2u);
    EXPECT_EQ(harrisburg[0].name, "Harrisburg");
    EXPECT_EQ(harrisburg[0].id, "7,4,6");   // the state's capital, by its town's population
    EXPECT_EQ(harrisburg[0].area, "Dauphin G-H");
    EXPECT_EQ(harrisburg[0].region, "Pennsylvania");
    const auto girard = search("girard point", kDatabaseKinds);
    ASSERT_FALSE(girard.empty());
    EXPECT_EQ(girard[0].name, "Girard Point") << "the display name, without the sub-entry's dot";
    EXPECT_STREQ(girard[0].kind, "station");
    EXPECT_EQ(girard[0].id, "21,2,4");
}

TEST(SiteSearch, ResultsAsJsonNameTheirParameterAndTheirTown) {
    const std::string miami = search_results_json(look_up_names("Miami FL", kEveryKind, 1));
    // The whole text is compared, so field order, spacing, the final newline and the town's data
    // all count. The results below are checked by fragments, which leave their other fields free.
    EXPECT_EQ(miami,
              "[\n  {\"id\": \"miami-florida-us\", \"param\": \"town\", \"kind\": \"town\", \"name\": \"Miami\", "
              "\"area\": \"\", \"region\": \"Florida\", \"country\": \"US\", \"zone\": \"America/New_York\", "
              "\"population\": 441003, \"latitude\": 2546, \"longitude\": 8012}\n]\n");
    const std::string lancaster = search_results_json(look_up_names("Lancaster PA", kEveryKind, 1));
    EXPECT_NE(lancaster.find("\"id\": \"11,4,1\", \"param\": \"place-id\", \"kind\": \"place\", \"name\": \"Lancaster\""),
              std::string::npos)
        << lancaster;
    // A place without a zone still writes the field, as an empty string.
    EXPECT_NE(lancaster.find("\"zone\": \"\", \"population\": 59339"), std::string::npos) << lancaster;
    const std::string zip = search_results_json(look_up_names("17601", kEveryKind, 1));
    // A ZIP code has its own kind but goes back through the "town" parameter, with its digits as
    // both id and name.
    EXPECT_NE(zip.find("\"id\": \"17601\", \"param\": \"town\", \"kind\": \"zip\", \"name\": \"17601\", \"area\": \"Lancaster\""),
              std::string::npos)
        << zip;
    const std::string zurich = search_results_json(look_up_names("Zurich", kEveryKind, 1));
    // Typing plain "Zurich" finds the accented name, and the JSON carries the ü as its two UTF-8
    // bytes, not as an escape.
    EXPECT_NE(zurich.find("\"name\": \"Z\xC3\xBCrich\""), std::string::npos) << zurich;
    // Empty input is no error: it gives an empty array on one line, still ended by a newline.
    EXPECT_EQ(search_results_json(look_up_names("", kEveryKind, 5)), "[]\n");
}
