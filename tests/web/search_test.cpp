// The name search of the API: exact names, then names that begin with the
// text, then names that hold it, then names that sound alike, each group in
// list order, at most the number asked for.
#include <gtest/gtest.h>

#include "web/endpoints.h"
#include "web/site_search.h"

namespace {

std::vector<SearchSite> sites_named(const std::vector<std::string>& names) {
    std::vector<SearchSite> sites;
    for (const std::string& name : names) {
        SearchSite s{};
        s.id = std::to_string(sites.size());
        s.name = name;
        s.kind = "place";
        for (char c : name) s.folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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
    EXPECT_EQ(search_endpoint({{"q", "Xqxq"}}).body, "[]\n");
    const std::string mills = search_endpoint({{"q", "Mill"}}).body;
    EXPECT_EQ(std::count(mills.begin(), mills.end(), '{'), static_cast<long>(kMaxSearchResults));
}

}  // namespace
