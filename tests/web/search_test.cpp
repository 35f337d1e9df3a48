// The name search of the API: exact names, then names that begin with the
// text, then names that hold it, then names that sound alike, each group in
// list order, at most the number asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "places/stations.h"
#include "web/endpoints.h"
#include "web/site_search.h"

namespace {

std::vector<SearchSite> sites_named(const std::vector<std::string>& names) {
    std::vector<SearchSite> sites;
    for (const std::string& name : names) {
        SearchSite s{};
        s.id = std::to_string(sites.size());
        set_search_name(s, name);
        s.kind = "place";
        sites.push_back(s);
    }
    return sites;
}

std::vector<std::string> names_of(const std::vector<const SearchSite*>& found) {
    std::vector<std::string> names;
    for (const SearchSite* s : found) names.push_back(s->name);
    return names;
}

TEST(SiteSearch, RanksExactThenPrefixThenPartThenSound) {
    const auto sites = sites_named({"North Harris", "Harrisburg", "Hairs", "Harris", "Harrison", "harris",
                                    "Hershey", "Lancaster", "Harrisville"});
    struct Case {
        const char* typed;
        size_t most;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"Harris", 20,
         {"Harris", "harris", "Harrisburg", "Harrison", "Harrisville", "North Harris", "Hairs", "Hershey"}},
        {"HARRIS", 3, {"Harris", "harris", "Harrisburg"}},
        {"rris", 20, {"North Harris", "Harrisburg", "Harris", "Harrison", "harris", "Harrisville"}},
        {"Harisburg", 20, {"Harrisburg", "Harrisville"}},   // sounds alike (H621)
        {"Lancaster", 20, {"Lancaster"}},
        {"Pittsburgh", 20, {}},
        {"", 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(names_of(search_sites(sites, c.typed, c.most)), c.want);
    }
}

TEST(SiteSearch, TheNameBeforeItsFirstCommaCountsAsExactAndForTheSound) {
    const auto sites = sites_named({"Sandy Hookers", "Sandy Hook Bay, New Jersey", "Sandy Hook, New Jersey",
                                    "Old Sandy Hook, Maine", "Sandy Hook", "Sandee Huk, Maine", "Maine, Sandy"});
    struct Case {
        const char* typed;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"sandy hook",
         {"Sandy Hook, New Jersey", "Sandy Hook", "Sandy Hookers", "Sandy Hook Bay, New Jersey",
          "Old Sandy Hook, Maine", "Sandee Huk, Maine"}},
        {"Sandy Hook, New Jersey", {"Sandy Hook, New Jersey", "Sandy Hookers", "Sandy Hook Bay, New Jersey",
                                    "Sandy Hook", "Sandee Huk, Maine"}},   // the text's own comma part sounds
        {"maine", {"Maine, Sandy", "Old Sandy Hook, Maine", "Sandee Huk, Maine"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(names_of(search_sites(sites, c.typed, 20)), c.want);
    }
}

TEST(SiteSearch, EveryTideStationOfTheDatabaseIsFoundByItsName) {
    const auto& sites = database_search_sites();
    for (int i = 0; i < tide_station_count; ++i) {
        // Among the exact matches (places of the name, names that have it
        // before a comma) the station of that name (the first of equal names).
        const std::string name = station_place_name(i);
        const auto found = search_sites(sites, name, kMaxSearchResults);
        const auto it = std::find_if(found.begin(), found.end(), [&](const SearchSite* s) {
            return s->name == name && std::strcmp(s->kind, "station") == 0;
        });
        ASSERT_NE(it, found.end()) << name;
        const SearchSite& site = **it;
        const int at = station_by_id(site.id);
        ASSERT_TRUE(at >= 0 && at <= i) << name << ": id " << site.id;
        EXPECT_EQ(station_place_name(at), name);
        EXPECT_EQ(site.area, tide_stations[at].zone);
        EXPECT_EQ(site.region, tide_stations[at].country);
        EXPECT_EQ(site.latitude_ddmm, tide_stations[at].latitude_ddmm);
        EXPECT_EQ(site.longitude_ddmm, tide_stations[at].longitude_ddmm);
    }
}

TEST(SiteSearch, DatabaseStationsRankWithThePlaces) {
    const auto& sites = database_search_sites();
    struct Case {
        const char* typed;
        std::vector<std::string> first_ids;   // the first results' ids, in order
        const char* among;                    // and this id somewhere in the results
    };
    const Case cases[] = {
        {"Sandy Hook", {"9,4,8", "noaa/8531680"}, nullptr},         // exact: the place, then the station
        {"sandy hook, nj", {"noaa/8531680"}, nullptr},              // the whole name
        {"Port Deposit", {"noaa/8574008"}, nullptr},                // the start of a name
        {"deposit, md", {"noaa/8574008"}, nullptr},                 // a part of one
        {"Reedy Point", {"21,1,6", "noaa/8551910"}, nullptr},       // the coastal list's, then the database's
        {"Nawilywily", {}, "noaa/1611400"},                         // sounds alike
        {"Port Depozit", {}, "noaa/8574008"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto found = search_sites(sites, c.typed, kMaxSearchResults);
        ASSERT_GE(found.size(), c.first_ids.size());
        for (size_t k = 0; k < c.first_ids.size(); ++k) EXPECT_EQ(found[k]->id, c.first_ids[k]) << k;
        if (c.among) {
            const auto at = std::find_if(found.begin(), found.end(), [&](const SearchSite* s) { return s->id == c.among; });
            ASSERT_NE(at, found.end());
            EXPECT_STREQ((*at)->kind, "station");
        }
    }
    EXPECT_EQ(search_sites(sites, "Island", 100).size(), 100u) << "at most what is asked, stations too";
}

TEST(SiteSearch, TheDatabaseHoldsPlacesAndStations) {
    const auto& sites = database_search_sites();
    const auto harrisburg = search_sites(sites, "Harrisburg", 20);
    ASSERT_GE(harrisburg.size(), 2u);
    EXPECT_EQ(harrisburg[0]->name, "Harrisburg");
    EXPECT_EQ(harrisburg[1]->name, "Harrisburg");
    EXPECT_EQ(harrisburg[0]->id, "7,4,6");
    EXPECT_EQ(harrisburg[0]->area, "Dauphin G-H");
    EXPECT_EQ(harrisburg[0]->latitude_ddmm, 4016);
    EXPECT_EQ(harrisburg[0]->longitude_ddmm, 7653);
    EXPECT_EQ(search_sites(sites, "B", 100).size(), 100u) << "at most what is asked";

    const auto girard = search_sites(sites, "girard point", 20);
    ASSERT_FALSE(girard.empty());
    EXPECT_EQ(girard[0]->name, "Girard Point") << "the display name, without the sub-entry's dot";
    EXPECT_STREQ(girard[0]->kind, "station");
    EXPECT_EQ(girard[0]->region, "Coastal Area");
    EXPECT_EQ(girard[0]->id, "21,2,4");
}

TEST(SiteSearch, TheEndpointAnswersJson) {
    const Answer a = search_endpoint({{"q", "Reedy Point"}});
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body.rfind("[\n  {\"id\": \"21,1,6\", \"name\": \"Reedy Point\", \"area\": \"Del., N.J., Penn.\", "
                           "\"region\": \"Coastal Area\", \"latitude\": 3934, \"longitude\": 7534, \"kind\": \"station\"}",
                           0),
              0u)
        << a.body;
    const Answer hook = search_endpoint({{"q", "Sandy Hook, NJ"}});
    EXPECT_EQ(hook.body.rfind("[\n  {\"id\": \"noaa/8531680\", \"name\": \"Sandy Hook, NJ\", \"area\": \"America/New_York\", "
                              "\"region\": \"United States\", \"latitude\": 4028, \"longitude\": 7401, \"kind\": \"station\"}",
                              0),
              0u)
        << hook.body;
    EXPECT_EQ(search_endpoint({{"q", "Xlqrtq"}}).body, "[]\n");
    const std::string mills = search_endpoint({{"q", "Mill"}}).body;
    EXPECT_EQ(std::count(mills.begin(), mills.end(), '{'), static_cast<long>(kMaxSearchResults));
}

}  // namespace
