// The entries through the main menu: the status boxes around it, the
// information screen, and a second run that finds the first run's choices.
#include <string>

#include "pc/clock.h"
#include "places/offset.h"
#include "places/soundex.h"
#include "shell/program.h"
#include "shell/shell_fixture.h"
#include "textui/reset.h"

namespace {

class MainMenuTest : public ShellMenusTest {
protected:
    void SetUp() override {
        ShellMenusTest::SetUp();
        clock_set_fixed_now(1718452800);   // 2024-06-15, noon UTC
    }
    void TearDown() override {
        clock_set_fixed_now(-1);
        ShellMenusTest::TearDown();
    }
    // Forgets what a run leaves in AppState, as a new process would start.
    void forget_state() {
        app.places.region_index = app.places.area_index = app.places.place_index = -1;
        app.places.current.name = app.places.current.list_name = nullptr;
        app.places.current.site.latitude_ddmm = app.places.current.site.longitude_ddmm = app.places.current.site.time_zone_hours = 0;
        app.places.special_count = 0;
        std::memset(app.places.special_places, 0, sizeof app.places.special_places);
        app.printer_index = 0;
        app.port_name[0] = '\0';
    }
    int run_program() {
        const int rc = quillby_main(app);
        EXPECT_EQ(headless_script_left(), 0);
        return rc;
    }
};

TEST_F(MainMenuTest, StartUpShowsTheStatusBoxesAroundTheMenu) {
    headless_key(27);
    EXPECT_EQ(run_program(), 0);
    const ScreenBytes& s = screen_when_left(1);
    const std::string first = std::string(" \x10 Predictions for ") +
                              place_database.regions[0].areas[0].places[0].name + " on June 15, 1994 \x11 ";
    EXPECT_EQ(row_text(s, 2, (80 - static_cast<int>(first.size())) / 2, static_cast<int>(first.size())), first);
    EXPECT_NE(row_text(s, 5, 0, 80).find(std::string(" ") + place_database.regions[0].areas[0].name +
                                         ", Pennsylvania "),
              std::string::npos);
    EXPECT_NE(row_text(s, 19, 0, 80).find(" \x10 Printer output styled for "), std::string::npos);
    EXPECT_NE(row_text(s, 19, 0, 80).find(" \xAF LPT1 \x11 "), std::string::npos);
    EXPECT_NE(row_text(s, 22, 0, 80).find(" Located "), std::string::npos);
    EXPECT_EQ(row_text(s, 23, 2, 12), "Pennsylvania");
    EXPECT_EQ(row_text(s, 23, 72, 3), "'H'");
}

TEST_F(MainMenuTest, EntryGGivesBackTheSameScreen) {
    for (int i = 0; i < 4; ++i) headless_ext(kScanDown);   // C -> G
    headless_key(13);
    headless_key(' ');
    headless_key(27);
    EXPECT_EQ(run_program(), 0);
    EXPECT_NE(find_row(screen_before_event(7, 5), "Welcome to Quillby"), -1);
    EXPECT_EQ(screen_before_event(7, 6), screen_before_event(7, 4));
}

TEST_F(MainMenuTest, EntriesThatChangeTheSelectionRedrawTheStatusLines) {
    // D: search "Marcus Hook" and take it from the matches; B: June 20.
    const NameSearchResult found = search_by_name("Marcus Hook");
    int index = -1;
    for (size_t i = 0; i < found.matches.size(); ++i)
        if (std::string(found.matches[i].name) == "Marcus Hook") index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    headless_key('D');
    headless_text("Marcus Hook");
    headless_key(13);
    headless_key('a' + index);
    headless_key(27);
    EXPECT_EQ(run_program(), 0);
    ASSERT_EQ(std::string(app.places.current.name), "Marcus Hook");
    EXPECT_NE(find_row(screen_when_left(1), " \x10 Predictions for Marcus Hook on June 15, 1994 \x11 "), -1);
    EXPECT_NE(find_row(screen_when_left(1), " Delaware River, Pennsylvania "), -1);

    textui_reset();
    headless_key('B');
    headless_key('f');   // June
    headless_text("20");
    headless_key(13);
    headless_key(27);
    EXPECT_EQ(run_program(), 0);
    EXPECT_NE(find_row(screen_when_left(1), "Predictions for Marcus Hook on June 20, 1994"), -1);
}

TEST_F(MainMenuTest, SecondRunFindsThePlaceAndTheSpecialPlaces) {
    // First run: place C of the first area, then a special place 10 miles
    // north and 10 east of it, then quit.
    headless_key('A');
    headless_key('c');
    headless_key('E');
    headless_key('a');
    headless_text("Home Pond");
    headless_key(13);
    headless_key(13);
    headless_text("10");
    headless_key(13);
    headless_key('n');
    headless_text("10");
    headless_key(13);
    headless_key('e');
    headless_key('n');
    headless_key('q');
    headless_key('H');
    EXPECT_EQ(run_program(), 0);
    const PlaceEntry& chosen = place_database.regions[0].areas[0].places[2];
    const MilesOffset expected = offset_by_miles(chosen.latitude_ddmm, chosen.longitude_ddmm, 1, 10, -1, 10);

    forget_state();
    textui_reset();
    headless_key(27);
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(app.places.region_index, 0);
    EXPECT_EQ(app.places.area_index, 0);
    EXPECT_EQ(app.places.place_index, 2);
    EXPECT_STREQ(app.places.current.name, chosen.name);
    EXPECT_EQ(app.printer_index, 46);
    EXPECT_STREQ(app.port_name, "LPT1");
    ASSERT_EQ(app.places.special_count, 1);
    EXPECT_STREQ(app.places.special_places[0].name, "Home Pond");
    EXPECT_EQ(app.places.special_places[0].latitude_ddmm, expected.latitude_ddmm);
    EXPECT_EQ(app.places.special_places[0].longitude_ddmm, expected.longitude_ddmm);
    EXPECT_EQ(app.places.special_places[0].time_zone_hours, 5);
    const std::string first = std::string("Predictions for ") + chosen.name + " on June 15, 1994";
    EXPECT_NE(find_row(screen_when_left(1), first), -1);
}

}  // namespace
