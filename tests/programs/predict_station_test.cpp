// quillby-predict's station and prediction sections, run as a program, against
// the same computation done here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chart/layout.h"
#include "predict/prediction.h"
#include "predict/seasons.h"
#include "support/coastal_station.h"
#include "support/tool_run.h"
#include "support/zone.h"

namespace {

// The second field of every CSV row after the header.
std::vector<std::string> csv_values(const std::string& text) {
    // Keeps everything after the first comma, so a row of three fields gives its last two, such as
    // "Trout,89". Reading stops at a blank line: of several sections in one output only the first
    // is returned, and callers split the text beforehand.
    std::vector<std::string> values;
    std::stringstream ss(text);
    std::string line;
    std::getline(ss, line);
    while (std::getline(ss, line) && !line.empty()) values.push_back(line.substr(line.find(',') + 1));
    return values;
}

std::string g9(float v) {
    char text[32];
    // Nine significant digits are enough to tell any two floats apart, so equal texts mean equal
    // values and the sections can be compared as strings.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// Under the zone rule the tool runs with (TZ unset).
class PredictToolStation : public DefaultZoneTest {
protected:
    void SetUp() override {
        std::ifstream exe(std::string(QB_BINARY_DIR) + "/quillby-predict");
        ASSERT_TRUE(exe.good()) << "build the quillby-predict target first";
    }

    // The station's chart as the interface's selection of it computes it.
    void predict_here(const char* station, int month, int day, int16_t mode, int16_t max_y) {
        const Site site = coastal_station_site(station);
        ASSERT_NE(site.tide_table, nullptr) << station;
        // CivilDate counts months from 0, so callers pass 5 for June where the tool's --date says
        // 06.
        const CivilDate date = {1994, static_cast<int16_t>(month), static_cast<int16_t>(day)};
        // The geometry takes the last coordinates, not the sizes: 639 for a picture 640 wide, and
        // 479, 349 or 199 for the height.
        ASSERT_TRUE(predict_chart(site, date, chart_geometry(639, max_y, mode), p));
        tide.clear();
        // Only mode 3 fills the tide here, with columns 1 to 638; after any other mode the vector
        // stays empty.
        if (mode == 3)
            for (int i = 1; i <= 638; ++i) tide.push_back(g9(p.tide_ft[i]));
        raw.clear();
        for (float v : p.activity_raw) raw.push_back(g9(v));
        smoothed.clear();
        for (float v : p.activity) smoothed.push_back(g9(v));
    }

    // Kept after predict_here returns because the species check needs its evaluation_day.
    Prediction p = {};
    std::vector<std::string> tide, raw, smoothed;
};

TEST_F(PredictToolStation, SectionsEqualTheSystemsResults) {
    struct Case { const char* station; const char* stored; const char* date; int month, day; const char* kind; int16_t max_y; };
    const Case cases[] = {
        {"Breakwater Harbor", "Breakwater Harbor", "06-21", 5, 21, "2", 479},
        {"Ship John Shoal Light", "Ship John Shoal Light", "12-31", 11, 31, "0", 199},
        {"Girard Point", ".   Girard Point", "03-05", 2, 5, "1", 349},   // a sub-entry by its shown name
    };
    for (const Case& c : cases) {
        predict_here(c.stored, c.month, c.day, 3, c.max_y);
        // The pointers lead to the fixture's own vectors, which predict_here has just refilled for
        // this case. A section is thus compared with the chart of the same station, date and
        // height.
        for (const auto& [section, want] : {std::pair{"tide", &tide}, std::pair{"activity_raw", &raw},
                                            std::pair{"activity", &smoothed}}) {
            const ToolRun run = run_tool({"--station", c.station, "--date", c.date, "--kind", c.kind, "--what",
                                          section, "--format", "csv"});
            ASSERT_EQ(run.status, 0) << c.station << " " << section;
            EXPECT_EQ(csv_values(run.out), *want) << c.station << " " << section;
        }
    }
}

TEST_F(PredictToolStation, LabelsAndSpeciesWithTheTideOff) {
    predict_here("Breakwater Harbor", 5, 21, 2, 479);
    const ToolRun run = run_tool({"--station", "Breakwater Harbor", "--tide", "off", "--date", "06-21",
                                  "--what", "activity,labels,species", "--format", "csv"});
    ASSERT_EQ(run.status, 0);
    std::stringstream ss(run.out);
    std::string block, line;
    std::vector<std::string> blocks;
    // Sections are separated by a blank line. The newline is put back on each line so that
    // csv_values can read a block again, and the last block, with no blank line after it, is added
    // after the loop.
    while (std::getline(ss, line)) {
        if (line.empty()) {
            blocks.push_back(block);
            block.clear();
        } else {
            block += line + "\n";
        }
    }
    blocks.push_back(block);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(csv_values(blocks[0]), smoothed);   // scaled by 1.5 x plot height without the tide
    const std::vector<std::string> labels = csv_values(blocks[1]);
    ASSERT_EQ(labels.size(), 638u);
    // labels[0] belongs to column 1. From 17:00 to midnight is 7 hours and takes 70 entries, so an
    // hour is 10 columns wide.
    EXPECT_EQ(labels[0], "17:00");
    EXPECT_EQ(labels[70], "0:00");
    SpeciesEntry want[kMaxSpecies];
    const int n = sort_species(saltwater_species, p.evaluation_day, want);
    const std::vector<std::string> got = csv_values(blocks[2]);
    ASSERT_EQ(static_cast<int>(got.size()), n);
    // csv_values has removed the first field, which leaves name and value. The order is compared
    // too, since sort_species ranks the list.
    for (int k = 0; k < n; ++k) EXPECT_EQ(got[k], std::string(want[k].name) + "," + std::to_string(want[k].value));
}

TEST_F(PredictToolStation, RefusesWhatItCannotShow) {
    const std::vector<std::vector<std::string>> refused = {
        {"--station", "#Schuylkill River ...", "--date", "01-01"},              // a heading
        {"--station", "Atlantis", "--date", "01-01"},
        {"--station", "Bristol", "--at", "4016,7653", "--date", "01-01"},       // two places
        {"--at", "4016,7653", "--date", "01-01", "--what", "tide"},             // no tide inland
        {"--station", "Bristol", "--tide", "off", "--date", "01-01", "--what", "tide"},
        {"--station", "Bristol", "--date", "01-01", "--what", "species"},       // tide shown: no list
        {"--at", "4016,7653", "--tide", "on", "--date", "01-01"},
        {"--station", "Bristol", "--tide", "maybe", "--date", "01-01"},
        {"--station", "Bristol", "--kind", "3", "--date", "01-01"},
    };
    for (const auto& args : refused) {
        const ToolRun run = run_tool(args);
        EXPECT_EQ(run.status, 2) << args[0] << " " << args[1];
        EXPECT_TRUE(run.out.empty());
    }
    const ToolRun inland = run_tool({"--at", "4016,7653", "--date", "02-13", "--what", "species", "--format", "csv"});
    ASSERT_EQ(inland.status, 0);
    // Day 43 is 13 February counted from 0: 31 days of January and 12 more.
    EXPECT_EQ(csv_values(inland.out).front(), "Trout,89");   // freshwater list, day 43 + 4
}

}  // namespace
