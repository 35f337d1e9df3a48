// The selection triple: list kinds, list entries, validation and the current place.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "places/current.h"
#include "places/tables.h"

namespace {

// Checks how a triple of region, area and place indices picks a list, an entry in it and finally
// the record in state.current. Regions below region_count hold regular areas, region_count itself
// stands for the coastal areas, and in both the item one past the last area is the list of special
// places. The tests store raw indices with select, then call make_selection_valid to correct them
// or select_current_place to build the record. gtest makes a new fixture for each test, so state
// starts zeroed, without special places.
class CurrentPlace : public ::testing::Test {
protected:
    PlaceState state = {};

    // Appends to the special list, so the order of the calls gives the index: the first place
    // added is 0. The name goes in by strcpy and must fit Place::name with its terminator.
    void add_special(const char* name, int16_t latitude, int16_t longitude, int16_t zone) {
        Place& p = state.special_places[state.special_count++];
        std::strcpy(p.name, name);
        p.latitude_ddmm = latitude;
        p.longitude_ddmm = longitude;
        p.time_zone_hours = zone;
    }
    // Stores the three indices as given, even out of range, and leaves state.current alone; the
    // record follows only with select_current_place.
    void select(int region, int area, int place) {
        state.region_index = static_cast<int16_t>(region);
        state.area_index = static_cast<int16_t>(area);
        state.place_index = static_cast<int16_t>(place);
    }
    // Index of the coastal area with this name.
    static int coastal(const char* name) {
        for (int i = 0; i < coastal_area_count; ++i)
            if (std::strcmp(coastal_areas[i].name, name) == 0) return i;
        return -1;
    }
};

}  // namespace

TEST_F(CurrentPlace, TripleNamesOneOfThreeListKinds) {
    const int R = region_count, C = coastal_area_count;
    const int areas0 = regions[0].area_count;
    struct Case {
        int region, area;
        PlaceListKind kind;
        int length;
    };
    // With one special place, the expected length 1 in the special cases differs from that of an
    // empty list.
    add_special("Home Pond", 4005, 7710, 5);
    const Case cases[] = {
        {0, 0, kRegularList, regions[0].areas[0].place_count},
        {0, areas0 - 1, kRegularList, regions[0].areas[areas0 - 1].place_count},
        {0, areas0, kSpecialList, 1},
        {R - 1, regions[R - 1].area_count, kSpecialList, 1},
        {R, 0, kCoastalList, coastal_areas[0].place_count},
        {R, C - 1, kCoastalList, coastal_areas[C - 1].place_count},
        {R, C, kSpecialList, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(place_list_kind(c.region, c.area), c.kind) << c.region << "/" << c.area;
        EXPECT_EQ(place_list_length(state, c.region, c.area), c.length) << c.region << "/" << c.area;
    }
    EXPECT_EQ(area_list_length(0), areas0);
    EXPECT_EQ(area_list_length(R), C);
    EXPECT_STREQ(area_list_entry(0, 0), regions[0].areas[0].name);
    EXPECT_STREQ(area_list_entry(R, 0), coastal_areas[0].name);
    // The special item is no row of either table: its index is one past the last area, and it
    // yields a fixed text. area_list_length does not count it.
    EXPECT_STREQ(area_list_entry(0, areas0), "'Special' Places");
    EXPECT_STREQ(area_list_entry(R, C), "'Special' Places");
    EXPECT_STREQ(place_list_entry(state, 0, areas0, 0), "Home Pond");
    EXPECT_STREQ(place_list_entry(state, 0, 0, 0), regions[0].areas[0].places[0].name);
}

TEST_F(CurrentPlace, EachSelectionMakesANewSiteNothingOfTheStationStays) {
    const int river = coastal("Delaware River");
    ASSERT_GE(river, 0);
    select(region_count, river, 0);
    select_current_place(state);
    // A reference, so the result of each later select_current_place shows through it.
    const PlaceRecord& place = state.current;
    EXPECT_STREQ(place.name, "Marcus Hook");
    EXPECT_STREQ(place.list_name, "Delaware River");
    EXPECT_EQ(place.site.latitude_ddmm, 3949);
    EXPECT_EQ(place.site.longitude_ddmm, 7525);
    EXPECT_EQ(place.site.time_zone_hours, 5);
    EXPECT_EQ(place.site.tide_table, coastal_areas[river].table);
    EXPECT_EQ(place.site.tide_time_offset_hmm, -111);
    EXPECT_EQ(place.site.tide_height_ratio_percent, 91);

    // A regular place afterwards: its own names and position, no station.
    const AreaEntry& area = regions[3].areas[2];
    select(3, 2, 1);
    select_current_place(state);
    // EXPECT_EQ on two C strings compares addresses, so a copy of the same text would fail here.
    EXPECT_EQ(place.name, area.places[1].name);   // refers into the tables
    EXPECT_EQ(place.list_name, area.name);
    EXPECT_EQ(place.site.latitude_ddmm, area.places[1].latitude_ddmm);
    EXPECT_EQ(place.site.longitude_ddmm, area.places[1].longitude_ddmm);
    EXPECT_EQ(place.site.time_zone_hours, 5);
    // The station selected before left its table, -111 and 91 in the record. They have to return
    // to no table, 0 and 100 percent, or the regular place would inherit the station's tide.
    EXPECT_EQ(place.site.tide_table, nullptr);
    EXPECT_EQ(place.site.tide_time_offset_hmm, 0);
    EXPECT_EQ(place.site.tide_height_ratio_percent, 100);

    // A special place right after the station: from its slot, zone included,
    // no station either.
    add_special("Home Pond", 4005, 7710, 5);
    add_special("Far Lake", 4120, 7930, 6);
    // The regular place has already cleared the tide fields. Without selecting the station again,
    // the checks below would pass even if a special place cleared nothing.
    select(region_count, river, 0);
    select_current_place(state);
    ASSERT_NE(place.site.tide_table, nullptr);
    select(3, regions[3].area_count, 1);
    select_current_place(state);
    // The name points into slot 1 of special_places, so the record depends on that slot staying
    // where it is.
    EXPECT_EQ(place.name, state.special_places[1].name);
    EXPECT_STREQ(place.list_name, "'Special' Places");
    EXPECT_EQ(place.site.latitude_ddmm, 4120);
    EXPECT_EQ(place.site.longitude_ddmm, 7930);
    EXPECT_EQ(place.site.time_zone_hours, 6);
    EXPECT_EQ(place.site.tide_table, nullptr);
    EXPECT_EQ(place.site.tide_time_offset_hmm, 0);
    EXPECT_EQ(place.site.tide_height_ratio_percent, 100);
    EXPECT_EQ(starting_tide_mode(place.site), 0) << "no tide on the chart of a special place";
}

TEST_F(CurrentPlace, ValidationCorrectsEveryIndexOutOfRange) {
    const int R = region_count, C = coastal_area_count;
    const int river = coastal("Delaware River");
    struct Case {
        const char* label;
        int region, area, place;
        int specials;
        int want_region, want_area, want_place;
    };
    // A valid later index survives the correction of an earlier one: -1, 2, 1 becomes 0, 2, 1. The
    // area count itself is valid as the special item, which is why the cases that are too high add
    // 1 to it. That item needs at least one special place; with none the area falls to 0.
    const Case cases[] = {
        {"valid regular", 2, 3, 4, 0, 2, 3, 4},
        {"negative area", 2, -3, 4, 0, 2, 0, 4},
        {"negative region", -1, 2, 1, 0, 0, 2, 1},
        {"region above R", R + 1, 2, 1, 0, 0, 2, 1},
        {"coastal region", R, 1, 2, 0, R, 1, 2},
        {"area above the area count", 1, regions[1].area_count + 1, 5, 0, 1, 0, 5},
        {"area above the coastal count", R, C + 1, 2, 0, R, 0, 2},
        {"place past the list", 0, 0, 23, 0, 0, 0, 0},
        {"negative place", 0, 0, -2, 0, 0, 0, 0},
        {"special item, no specials", 4, regions[4].area_count, 0, 0, 4, 0, 0},
        {"coastal special item, no specials", R, C, 0, 0, R, 0, 0},
        {"special item, 2 specials", 4, regions[4].area_count, 1, 2, 4, regions[4].area_count, 1},
        {"special place past the count", 4, regions[4].area_count, 2, 2, 4, regions[4].area_count, 0},
        {"heading moves to its first sub-entry", R, river, 3, 0, R, river, 4},
    };
    for (const Case& c : cases) {
        // Drops the special places of the case before. Otherwise the second case with 2 specials
        // would have 4, and its place index 2 would be valid.
        state = {};
        for (int i = 0; i < c.specials; ++i) add_special("Pond", 4005, 7710, 5);
        select(c.region, c.area, c.place);
        make_selection_valid(state);
        EXPECT_EQ(state.region_index, c.want_region) << c.label;
        EXPECT_EQ(state.area_index, c.want_area) << c.label;
        EXPECT_EQ(state.place_index, c.want_place) << c.label;
    }
}

TEST_F(CurrentPlace, HeadingsAndSeparatorsAreSteppedOverWithWraparound) {
    const int R = region_count, C = coastal_area_count;
    add_special("Top", 4005, 7710, 5);
    add_special("#Heading", 0, 0, 5);
    add_special("-", 0, 0, 5);
    // Step forward from index 1 over "#Heading" and "-", wrapping to "Top".
    select(R, C, 1);
    make_selection_valid(state);
    // One usable entry is enough to keep the special list selected; only the place index moves.
    EXPECT_EQ(state.area_index, C);
    EXPECT_EQ(state.place_index, 0);

    // A list of headings only falls back to area 0, place 0.
    state.special_count = 0;
    // Overwrites slot 0. The old "-" stays in slot 2, but beyond special_count it no longer
    // belongs to the list.
    add_special("#One", 0, 0, 5);
    add_special("-Two", 0, 0, 5);
    select(0, regions[0].area_count, 1);
    // With no usable entry, the stepping has to end after one round instead of circling forever.
    make_selection_valid(state);
    EXPECT_EQ(state.region_index, 0);
    EXPECT_EQ(state.area_index, 0);
    EXPECT_EQ(state.place_index, 0);
}

TEST_F(CurrentPlace, HeadingNeverBecomesCurrent) {
    const int river = coastal("Delaware River");
    select(region_count, river, 3);
    EXPECT_STREQ(place_list_entry(state, region_count, river, 3), "#Schuylkill River ...");
    // Has to run before select_current_place: it moves the index from the heading at 3 to the
    // station at 4, from which the record is then built.
    make_selection_valid(state);
    select_current_place(state);
    EXPECT_STREQ(state.current.name, ".   Girard Point");
    EXPECT_EQ(state.current.site.latitude_ddmm, 3954);
    EXPECT_EQ(state.current.site.longitude_ddmm, 7512);
}

TEST_F(CurrentPlace, DatabasePlacesInTableOrderWithoutHeadings) {
    const std::vector<PlaceRef>& all = database_places();
    int regular = 0, stations = 0;
    for (int r = 0; r < region_count; ++r)
        for (int a = 0; a < regions[r].area_count; ++a) regular += regions[r].areas[a].place_count;
    for (int a = 0; a < coastal_area_count; ++a) stations += coastal_areas[a].place_count;
    ASSERT_EQ(static_cast<int>(all.size()), regular + stations - 1);   // one heading
    EXPECT_EQ(all.front().region_index, 0);
    EXPECT_EQ(all.front().place_index, 0);
    // Regular places come first, so the index equal to their number is that of the first coastal
    // entry.
    EXPECT_EQ(all[regular].region_index, region_count);
    for (size_t i = 1; i < all.size(); ++i) {
        const PlaceRef &p = all[i - 1], &q = all[i];
        // The strict comparison rules out duplicates as well as wrong order.
        EXPECT_TRUE(std::tie(p.region_index, p.area_index, p.place_index) <
                    std::tie(q.region_index, q.area_index, q.place_index));
    }
    // The reference carries the whole triple, so no select is needed before it.
    select_database_place(state, all.back());
    EXPECT_STREQ(state.current.name, "Bristol");
    EXPECT_STREQ(state.current.list_name, "Delaware River");
    for (const PlaceRef& p : all) EXPECT_NE(place_list_entry(state, p.region_index, p.area_index, p.place_index)[0], '#');
}
