// Entry A: the region, area and place cascade.
#include <algorithm>
#include <string>

#include "places/menus_fixture.h"
#include "places/selection.h"
#include "textui/reset.h"

namespace {

// Left frame columns of the three menus. Within a menu, entry i is on row 1 + i, its letter stands
// at column + 2 and its name starts at column + 5.
constexpr int kRegionCol = 4, kAreaCol = 12, kPlaceCol = 20;

// Each test sets a starting selection, queues the whole input script and then calls run(), which
// plays the script against the cascade. The checks afterwards read places and the recorded
// screens: screen_before_event(n, i) is the screen as event i of an n-event script was about to be
// read, so n must match the number of events queued.
class SelectionTest : public MenusTest {
protected:
    int regions() const { return place_database.region_count; }
    // The region menu has one item after the last region, for the coastal areas. Its index equals
    // the region count, and that same value is what region_index holds once a station is chosen.
    int coastal_item() const { return place_database.region_count; }
    const AreaEntry& area(int r, int a) const { return place_database.regions[r].areas[a]; }

    // Runs entry A on a script of `total` events queued by the caller.
    void run() {
        run_place_selection(places);
        // A key that ends the cascade too early leaves later events in the queue, so this check
        // also catches an ignored key that was in fact accepted.
        EXPECT_EQ(headless_script_left(), 0) << "the cascade left events unread";
        EXPECT_EQ(win_open_count(), 0) << "every menu closed";
    }
};

// The entry of a menu at row 0, column col drawn in the highlight colour, -1 when none.
int highlighted_entry(const ScreenBytes& s, int col, int count) {
    // Only the letter's cell is tested, at column + 2. The scan runs to the end, so if several
    // entries were lit the last one would be returned.
    int found = -1;
    for (int i = 0; i < count; ++i)
        if (attr_of(s, 1 + i, col + 2) == 0x4E) found = i;
    return found;
}

TEST_F(SelectionTest, OpensStraightOnTheCurrentPlace) {
    // These guards stop the test before select(5, 3, 7) can name a region, area or place that the
    // generated tables do not have.
    ASSERT_GT(regions(), 5);
    ASSERT_GT(place_database.regions[5].area_count, 3);
    ASSERT_GT(area(5, 3).place_count, 7);
    select(5, 3, 7);
    const PlaceSnapshot before = PlaceSnapshot::take(places);
    headless_key(27);
    run();

    // The script is a single Escape, so this is the screen as first shown, before any input. Place
    // 7 is on row 8 with the letter H, which is 'A' + 7.
    const ScreenBytes& s = screen_before_event(1, 0);
    const int place_count = area(5, 3).place_count;
    EXPECT_EQ(highlighted_entry(s, kPlaceCol, place_count), 7) << "place menu opens on place 7";
    EXPECT_EQ(find_row(s, "ENT keeps ESC exits"), 0);
    EXPECT_EQ(row_text(s, 8, kPlaceCol + 1, 4), " H. ");
    const std::string name = area(5, 3).places[7].name;
    EXPECT_EQ(row_text(s, 8, kPlaceCol + 5, static_cast<int>(name.size())), name);
    EXPECT_EQ(PlaceSnapshot::take(places), before);
}

TEST_F(SelectionTest, EscapeAtAnyLevelLeavesTheSelection) {
    struct Case {
        const char* level;
        int lefts;   // Left presses from the place level before Escape
    } cases[] = {{"place", 0}, {"area", 1}, {"region", 2}, {"region, run again", 3}};
    for (const Case& c : cases) {
        // The cases share one fixture object, so the text interface and the selection are both set
        // afresh before each script is queued.
        textui_reset();
        select(5, 3, 7);
        const PlaceSnapshot before = PlaceSnapshot::take(places);
        for (int i = 0; i < c.lefts; ++i) headless_ext(kScanLeft);
        // With the highlight moved, the unchanged snapshot shows that Escape drops the working
        // position instead of storing it.
        headless_ext(kScanDown);   // moves a highlight, chooses nothing
        headless_key(27);
        run();
        EXPECT_EQ(PlaceSnapshot::take(places), before) << c.level;
    }
}

TEST_F(SelectionTest, WorkingIndexesCarryAcrossLevels) {
    // Left at the region level runs it again; Down moves to region 6; the area
    // and place menus then open on the positions left (3 and 7).
    ASSERT_GT(place_database.regions[6].area_count, 3);
    ASSERT_GT(area(6, 3).place_count, 7);
    // Trace of the working indexes: 5, 3, 7 at the start, 6, 3, 7 after Down at the region level.
    // The three Enters then accept what each menu opens on, without moving again.
    select(5, 3, 7);
    headless_ext(kScanLeft);    // place -> area
    headless_ext(kScanLeft);    // area -> region
    headless_ext(kScanLeft);    // region: runs again
    headless_ext(kScanDown);    // region 6
    headless_key(13);
    headless_key(13);           // area 3 of region 6
    headless_key(13);           // place 7
    run();
    EXPECT_EQ(places.region_index, 6);
    EXPECT_EQ(places.area_index, 3);
    EXPECT_EQ(places.place_index, 7);
    // The name and the site are looked up in region 6, so a current place still filled from region
    // 5 would fail here even with the right indexes.
    EXPECT_STREQ(places.current.name, area(6, 3).places[7].name);
    EXPECT_STREQ(places.current.list_name, area(6, 3).name);
    EXPECT_EQ(places.current.site.latitude_ddmm, area(6, 3).places[7].latitude_ddmm);
    EXPECT_EQ(places.current.site.longitude_ddmm, area(6, 3).places[7].longitude_ddmm);
}

TEST_F(SelectionTest, PageArrowsAndMoreInTheBottomFrame) {
    select(5, 3, 7);
    headless_key(27);
    run();
    const ScreenBytes& s = screen_before_event(1, 0);
    const int place_count = area(5, 3).place_count;
    // The entries take rows 1 to place_count, which puts the bottom frame on the next row.
    const int bottom = place_count + 1;
    const size_t found = row_text(s, bottom, 0, 80).find("\x1B More \x1A");
    ASSERT_NE(found, std::string::npos) << "\"   More   \" with the arrows on its blanks";
    // The text found starts at the left arrow, the second character of the ten-character label, so
    // the label itself starts one column earlier.
    const int more = static_cast<int>(found) - 1;
    int w = 0;
    for (int i = 0; i < place_count; ++i) w = std::max(w, static_cast<int>(std::string(area(5, 3).places[i].name).size()));
    // The inner width is the longest name plus 5 columns for the letter part, but at least 20.
    // With a 20-character name w is 25, the frame is 27 wide and the label starts at 20 + (27 -
    // 10) / 2 = 28.
    w = std::max(w + 5, 20);
    EXPECT_EQ(more, kPlaceCol + (w + 2 - 10) / 2) << "centred on the menu's bottom line";
    EXPECT_EQ(ch_of(s, bottom, more + 1), 27) << "left arrow on the second character";
    EXPECT_EQ(ch_of(s, bottom, more + 8), 26) << "right arrow on the ninth character";
    EXPECT_EQ(attr_of(s, bottom, more + 1), 0xEE) << "last level: Left leads back";
    EXPECT_EQ(attr_of(s, bottom, more + 8), 0x6F) << "last level: Right leads nowhere";
}

TEST_F(SelectionTest, RightAtThePlaceLevelDoesNothing) {
    select(5, 3, 7);
    headless_ext(kScanRight);
    headless_ext(kScanRight);
    headless_key(13);
    run();
    // Screen 1 follows the first Right and screen 2 the second; both must equal the opening
    // screen, highlight included.
    EXPECT_EQ(screen_before_event(3, 1), screen_before_event(3, 0));
    EXPECT_EQ(screen_before_event(3, 2), screen_before_event(3, 0));
    EXPECT_EQ(places.region_index, 5);
    EXPECT_EQ(places.area_index, 3);
    EXPECT_EQ(places.place_index, 7);
}

TEST_F(SelectionTest, CoastalStationSetsTheTideAndARegularPlaceClearsIt) {
    const int river = coastal_area("Delaware River");
    ASSERT_GE(river, 0);
    const int hook = station(river, "Marcus Hook");
    ASSERT_GE(hook, 0);
    select(0, 0, 0);
    // Two Lefts lead from the place menu through the area menu to the region menu. There a letter
    // moves to its item and chooses it at once, so no Enter follows.
    headless_ext(kScanLeft);
    headless_ext(kScanLeft);
    headless_key('A' + coastal_item());
    headless_key('A' + river);
    headless_key('A' + hook);
    run();
    const CoastalAreaEntry& ca = place_database.coastal_areas[river];
    EXPECT_EQ(places.region_index, coastal_item());
    EXPECT_EQ(places.area_index, river);
    EXPECT_EQ(places.place_index, hook);
    // The kind of list is worked out from the two indexes alone: a region index equal to the
    // region count means coastal, whatever the area index.
    EXPECT_EQ(place_list_kind(places.region_index, places.area_index), kCoastalList);
    EXPECT_STREQ(places.current.name, "Marcus Hook");
    EXPECT_STREQ(places.current.list_name, "Delaware River");
    EXPECT_EQ(places.current.site.latitude_ddmm, 3949);
    EXPECT_EQ(places.current.site.longitude_ddmm, 7525);
    EXPECT_EQ(places.current.site.tide_time_offset_hmm, -111);
    EXPECT_EQ(places.current.site.tide_height_ratio_percent, 91);
    EXPECT_EQ(places.current.site.tide_table, ca.table);

    // The cascade now opens on the station; go up and pick a regular place.
    headless_ext(kScanLeft);
    headless_ext(kScanLeft);
    // Lower-case letters choose just as upper-case ones do. The three pick region 0, area 0 and
    // place 1.
    headless_key('a');
    headless_key('a');
    headless_key('b');
    run();
    EXPECT_EQ(places.region_index, 0);
    EXPECT_EQ(places.area_index, 0);
    EXPECT_EQ(places.place_index, 1);
    EXPECT_EQ(place_list_kind(places.region_index, places.area_index), kRegularList);
    EXPECT_STREQ(places.current.name, area(0, 0).places[1].name);
    EXPECT_EQ(places.current.site.tide_table, nullptr) << "nothing of the station stays";
    EXPECT_EQ(places.current.site.tide_time_offset_hmm, 0);
    EXPECT_EQ(places.current.site.tide_height_ratio_percent, 100);
}

TEST_F(SelectionTest, HeadingInAStationListCannotBeChosen) {
    const int river = coastal_area("Delaware River");
    const int heading = station(river, "#Schuylkill River ...");
    ASSERT_GE(heading, 1);
    // Starting on the entry just above the heading makes a single Down meet it, which is why the
    // heading's index must be at least 1.
    select(coastal_item(), river, heading - 1);
    headless_key('A' + heading);   // the heading's letter: ignored
    headless_ext(kScanDown);       // passes over the heading
    headless_key(13);
    run();
    // Down goes from heading - 1 straight to heading + 1, and Enter takes that entry.
    EXPECT_EQ(places.place_index, heading + 1);
    EXPECT_STREQ(places.current.name, ".   Girard Point");
    const ScreenBytes& s = screen_before_event(3, 0);
    EXPECT_EQ(row_text(s, 1 + heading, kPlaceCol + 5, 20), "Schuylkill River ...") << "shown without its mark";
}

TEST_F(SelectionTest, EmptySpecialListIsShownButCannotBeEntered) {
    const int areas = place_database.regions[0].area_count;
    select(0, 0, 0);
    headless_ext(kScanLeft);                 // to the area menu
    headless_key('A' + areas);               // the special item's letter: ignored
    headless_ext(kScanUp);                   // from the first area up: passes over it
    headless_key(27);
    run();
    // Event 1 is the special item's letter, so this screen shows the area menu just after Left
    // opened it. Event 3 is Escape, so the later screen shows the effect of Up.
    const ScreenBytes& s = screen_before_event(4, 1);
    EXPECT_EQ(row_text(s, 1 + areas, kAreaCol + 1, 20), std::string(" ") + char('A' + areas) + ". 'Special' Places");
    const ScreenBytes& after_up = screen_before_event(4, 3);
    // The count passed in includes the special item, so a highlight resting on it would be found
    // and returned as areas, not areas - 1.
    EXPECT_EQ(highlighted_entry(after_up, kAreaCol, areas + 1), areas - 1) << "Up from the first area wraps to the last area";
    EXPECT_EQ(places.place_index, 0);
}

TEST_F(SelectionTest, SpecialListOpensFromAnyAreaList) {
    // The two slots differ in every field, so a mix-up between them shows in the checks below.
    put_special(0, "Home Pond", 4005, 7710, 5);
    put_special(1, "Back Creek", 4102, 7655, 6);
    select(0, 0, 0);
    const int areas = place_database.regions[0].area_count;
    headless_ext(kScanLeft);
    headless_key('A' + areas);   // 'Special' Places
    headless_key('b');
    run();
    EXPECT_EQ(place_list_kind(places.region_index, places.area_index), kSpecialList);
    // The special item follows the region's last area, so its area index equals that region's area
    // count.
    EXPECT_EQ(places.area_index, areas);
    EXPECT_EQ(places.place_index, 1);
    EXPECT_EQ(places.current.name, places.special_places[1].name) << "refers to the slot, not a copy";
    EXPECT_STREQ(places.current.list_name, "'Special' Places");
    EXPECT_EQ(places.current.site.latitude_ddmm, 4102);
    EXPECT_EQ(places.current.site.longitude_ddmm, 7655);
    EXPECT_EQ(places.current.site.time_zone_hours, 6);
}

TEST_F(SelectionTest, OutOfRangeRegionStartsOnTheFirst) {
    // The index is written directly because it lies beyond both the regions and the coastal item.
    // Escape normally leaves the selection as it was, but this correction is made even when
    // nothing is chosen.
    places.region_index = static_cast<int16_t>(regions() + 5);
    places.area_index = 0;
    places.place_index = 0;
    headless_key(27);
    run();
    EXPECT_EQ(places.region_index, 0) << "the correction stays";
}

}  // namespace
