// quillby-predict's place-database options, run as a program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "places/current.h"
#include "places/tables.h"
#include "support/tool_run.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    // getline drops the newline and gives no extra empty line for a final one, so the size is the
    // number of rows. A blank line inside the text is kept as an empty string.
    std::vector<std::string> lines;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) lines.push_back(line);
    return lines;
}

// The events rows of a CSV run (its header dropped).
std::vector<std::string> event_rows(const std::string& csv) {
    std::vector<std::string> rows = lines_of(csv);
    // Erasing from an empty vector is undefined, so a run without output gives no rows and fails
    // the caller's count instead.
    if (!rows.empty()) rows.erase(rows.begin());
    return rows;
}

class PredictPlaces : public ::testing::Test {
protected:
    void SetUp() override {
        // Opening the program for reading is enough to show that it was built. The assertion skips
        // the test body, so a missing program gives this hint and not a puzzling exit status.
        std::ifstream exe(std::string(QB_BINARY_DIR) + "/quillby-predict");
        ASSERT_TRUE(exe.good()) << "build the quillby-predict target first";
    }
};

}  // namespace

TEST_F(PredictPlaces, ListPlacesIsTheDatabaseInTableOrder) {
    const ToolRun run = run_tool({"--list-places"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    // One line more than there are places, for the header.
    ASSERT_EQ(lines.size(), database_places().size() + 1);
    EXPECT_EQ(lines[0], "region,area,place,region_name,area_name,place_name,latitude,longitude,time_zone");
    const AreaEntry& first = regions[0].areas[0];
    char want[160];
    std::snprintf(want, sizeof want, "0,0,0,%s,%s,%s,%d,%d,5", regions[0].name, first.name, first.places[0].name,
                  first.places[0].latitude_ddmm, first.places[0].longitude_ddmm);
    EXPECT_EQ(lines[1], want);
    // The regions are numbered 0 to region_count - 1, and the coastal list comes after them under
    // region_count itself. Bristol closes the listing, which the last case of
    // AllPlacesGivesEachPlacesOwnRows relies on too.
    EXPECT_EQ(lines.back(), std::to_string(region_count) + ",2,16,Coastal Area,Delaware River,Bristol,4006,7451,5");
    // Names holding a comma are quoted; the heading is left out.
    EXPECT_NE(run.out.find(",\"Phil., S. Broad St.\","), std::string::npos);
    EXPECT_EQ(run.out.find("#Schuylkill"), std::string::npos);
}

TEST_F(PredictPlaces, PlaceByNameGivesWhatItsCoordinatesGive) {
    struct Case {
        const char* option;
        const char* place;
        const char* at;
    };
    // Lancaster: 40 02' N, 76 18' W in the tables; the Berks "Five Points" at 4022/7550,
    // one of three there, reached by its indexes.
    const Case cases[] = {
        {"--place", "Lancaster", "4002,7618,5"},
        {"--place", "lancaster", "4002,7618,5"},
        {"--place", "Five Points, Adams C-F", "3957,7706,5"},
        {"--place-id", "2,0,10", "4022,7550,5"},
    };
    // Each place is run once by its name or indexes and once by its coordinates. The CSV event
    // rows carry no place name, so the outputs can match byte for byte; the JSON run further down
    // checks the name and list that CSV leaves out.
    for (const Case& c : cases) {
        const ToolRun by_name = run_tool({c.option, c.place, "--date", "06-21", "--format", "csv"});
        const ToolRun by_at = run_tool({"--at", c.at, "--date", "06-21", "--format", "csv"});
        ASSERT_EQ(by_name.status, 0) << c.place << ": " << by_name.err;
        ASSERT_EQ(by_at.status, 0) << by_at.err;
        EXPECT_EQ(by_name.out, by_at.out) << c.place;
        // Two outputs without rows would also be equal, so the count of four rows for one date is
        // checked as well.
        EXPECT_EQ(event_rows(by_name.out).size(), 4u);
    }
    const ToolRun json = run_tool({"--place-id", "2,0,10", "--date", "06-21"});
    EXPECT_NE(json.out.find("{\"name\": \"Five Points\", \"list\": \"Berks E-G\", \"latitude\": 4022"),
              std::string::npos)
        << json.out;
}

TEST_F(PredictPlaces, StationByPlaceNameIsChartedWithItsTide) {
    // "Marcus Hook" is also a borough of Delaware County; the list name picks
    // the station or the borough.
    const ToolRun place = run_tool({"--place", "Marcus Hook, Delaware River", "--date", "03-10", "--what",
                                    "tide", "--format", "csv"});
    const ToolRun station =
        run_tool({"--station", "Marcus Hook", "--date", "03-10", "--what", "tide", "--format", "csv"});
    ASSERT_EQ(place.status, 0) << place.err;
    // The tide section is refused for a place without a tide, so equal output shows that the name
    // led to the station and not to the borough.
    EXPECT_EQ(place.out, station.out);
    const ToolRun borough = run_tool({"--place", "Marcus Hook, Delaware L-N", "--date", "03-10"});
    ASSERT_EQ(borough.status, 0) << borough.err;
    // This text also begins "Delaware River", so it can't tell the borough from the station alone;
    // the next check rules the river out.
    EXPECT_NE(borough.out.find("\"list\": \"Delaware "), std::string::npos) << borough.out;
    EXPECT_EQ(borough.out.find("Delaware River"), std::string::npos) << borough.out;
}

TEST_F(PredictPlaces, RefusesUnknownNamesAndMixedOptions) {
    const ToolRun unknown = run_tool({"--place", "Lancastor", "--date", "06-21"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.out.empty());
    EXPECT_NE(unknown.err.find("no place named \"Lancastor\"; names that sound alike: "), std::string::npos)
        << unknown.err;
    EXPECT_NE(unknown.err.find("\"Lancaster, Lancaster "), std::string::npos) << unknown.err;
    const ToolRun nothing = run_tool({"--place", "Xylophone", "--date", "06-21"});
    EXPECT_EQ(nothing.status, 2);
    EXPECT_NE(nothing.err.find("none that sounds alike"), std::string::npos) << nothing.err;

    // Two ways of naming a place, an option given twice, a missing date, the species section for
    // the whole database, and --list-places together with anything else. Each must leave stdout
    // empty, so a script never reads half a result.
    const std::vector<std::vector<std::string>> refused = {
        {"--place", "Lancaster", "--at", "4000,7700", "--date", "06-21"},
        {"--place", "Lancaster", "--station", "Marcus Hook", "--date", "06-21"},
        {"--place", "Lancaster", "--place", "York", "--date", "06-21"},
        {"--place", "Lancaster"},
        {"--all-places", "--place", "Lancaster", "--date", "06-21"},
        {"--all-places"},
        {"--all-places", "--date", "06-21", "--what", "species"},
        {"--list-places", "--date", "06-21"},
        {"--list-places", "--all-places"},
    };
    for (const auto& args : refused) {
        const ToolRun run = run_tool(args);
        std::string joined;
        for (const std::string& a : args) joined += a + " ";
        EXPECT_EQ(run.status, 2) << joined;
        EXPECT_TRUE(run.out.empty()) << joined;
        EXPECT_NE(run.err.find("quillby-predict: "), std::string::npos) << joined;
    }
}

TEST_F(PredictPlaces, AllPlacesGivesEachPlacesOwnRows) {
    const ToolRun all = run_tool({"--all-places", "--date", "06-21", "--what", "events"});
    ASSERT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> lines = lines_of(all.out);
    const auto& places = database_places();
    // A header and four rows for each place, in table order. This assertion also protects the
    // indexing below from running past the end.
    ASSERT_EQ(lines.size(), 1 + 4 * places.size());
    EXPECT_EQ(lines[0].rfind("region,area,place,area_name,place_name,date,sunrise,", 0), 0u) << lines[0];

    // The rows of a few places are those of a run for that place alone.
    struct Case {
        size_t index;            // in table order
        std::vector<std::string> alone;
    };
    const size_t last = places.size() - 1;
    const Case cases[] = {
        {0, {"--at", "3953,7659,5"}},
        {last, {"--station", "Bristol"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.alone;
        for (const char* a : {"--date", "06-21", "--format", "csv"}) args.push_back(a);
        const std::vector<std::string> alone = event_rows(run_tool(args).out);
        ASSERT_EQ(alone.size(), 4u);
        const PlaceRef& p = places[c.index];
        const std::string prefix = std::to_string(p.region_index) + "," + std::to_string(p.area_index) + "," +
                                   std::to_string(p.place_index) + ",";
        for (int row = 0; row < 4; ++row) {
            const std::string& line = lines[1 + 4 * c.index + static_cast<size_t>(row)];
            EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
            // A row here is the single place's row with five columns put in front: three indexes,
            // the area name and the place name. The single row must therefore be the end of this
            // one, character for character.
            EXPECT_EQ(line.substr(line.size() - alone[static_cast<size_t>(row)].size()), alone[static_cast<size_t>(row)]);
        }
    }
    EXPECT_EQ(lines[1].rfind("0,0,0,Adams A-B,Abbottstown,1994-06-20,", 0), 0u) << lines[1];
}
