// Entry D: the name field, the result menu and choosing a place from it.
#include <string>

#include "places/menus_fixture.h"
#include "places/soundex.h"
#include "places/selection.h"
#include "textui/reset.h"

namespace {

// Plays a script of keys through the name search and checks what it drew and what it changed. A
// test usually gets the expected matches from search_by_name, queues the keys and only then calls
// run(), which hands the fixture's places to run_name_search. Afterwards it reads recorded
// screens, picked by their position in the script, and compares the place state with an earlier
// snapshot or with the chosen match. Menu positions are counted from kMenuCol, the column of the
// menu's left frame.
constexpr int kMenuCol = 20;

class SearchTest : public MenusTest {
protected:
    // Types `name` into the search field and confirms it.
    static void type_name(const std::string& name) {
        // Only queues the keys for run(): one event for each letter and one for Enter. The event
        // numbers in the tests rely on this count.
        headless_text(name);
        headless_key(13);
    }
    void run() {
        run_name_search(places);
        // A key left over means that the search ended sooner than the script expected.
        EXPECT_EQ(headless_script_left(), 0);
        EXPECT_EQ(win_open_count(), 0);
    }
};

TEST_F(SearchTest, MenuOffersWhatTheSearchFound) {
    struct Case {
        const char* typed;
        bool more;   // " More! " in the bottom frame line
    } cases[] = {
        {"Lancaster", false},   // few L522 names: no narrowing
        {"Smith", false},       // narrowed to exactly 23
        {"Brown", true},        // 24 remain after narrowing: cut to 23
        {"B", true},            // one letter: nothing to narrow by
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        textui_reset();
        const PlaceSnapshot before = PlaceSnapshot::take(places);
        const NameSearchResult expected = search_by_name(c.typed);
        ASSERT_FALSE(expected.matches.empty());
        ASSERT_LE(expected.matches.size(), 23u);
        // remaining is the count before the cut to 23. That many items fill rows 1 to 23, between
        // the top frame in row 0 and the bottom frame in row 24.
        EXPECT_EQ(expected.remaining > 23, c.more) << "the case's premise about the data";
        type_name(c.typed);
        headless_key(27);
        run();

        // The script is the letters, Enter and Escape, with events counted from 0. "Smith" makes 7
        // events with Escape as number 6, so this is the finished menu just before it closes.
        const ScreenBytes& s = screen_before_event(static_cast<int>(std::string(c.typed).size()) + 2,
                                                   static_cast<int>(std::string(c.typed).size()) + 1);
        EXPECT_NE(row_text(s, 0, kMenuCol, 60).find(" ENT keeps ESC exits "), std::string::npos);
        const int n = static_cast<int>(expected.matches.size());
        for (int i = 0; i < n; ++i) {
            const NameMatch& m = expected.matches[static_cast<size_t>(i)];
            // Items are lettered in match order, so the last of 23 is W.
            const std::string item = std::string(" ") + char('A' + i) + ". " + m.name + ", " + m.list_name;
            EXPECT_EQ(row_text(s, 1 + i, kMenuCol + 1, static_cast<int>(item.size())), item);
        }
        EXPECT_EQ(ch_of(s, n + 1, kMenuCol), 0xC0) << "the menu holds exactly the matches";
        EXPECT_EQ(row_text(s, n + 1, kMenuCol, 60).find(" More! ") != std::string::npos, c.more);
        EXPECT_EQ(PlaceSnapshot::take(places), before) << "Escape in the menu changes nothing";
    }
}

TEST_F(SearchTest, LancasterOffersOnlyItsSoundCode) {
    const NameSearchResult found = search_by_name("Lancaster");
    for (const NameMatch& m : found.matches) EXPECT_STREQ(sound_code(m.name).text, "L522") << m.name;
    EXPECT_STREQ(sound_code("Lancaster").text, "L522");
}

TEST_F(SearchTest, NothingSimilarSaysSoAndChangesNothing) {
    struct Case {
        const char* name;
        bool type_it;   // false: confirm the dotted default untouched
        const char* typed;
    } cases[] = {{"dotted default", false, ""}, {"no such sound", true, "Xyzzy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        textui_reset();
        const PlaceSnapshot before = PlaceSnapshot::take(places);
        const ScreenBytes screen = screen_bytes();
        // Without typing, Enter confirms a field that still holds only its dots.
        if (c.type_it) headless_text(c.typed);
        headless_key(13);
        headless_key(' ');   // dismisses the message
        run();
        // The one key left is the space that dismisses the message, so the message is still
        // showing.
        const ScreenBytes& s = screen_when_left(1);
        const std::string message = " Sorry, none of the databased selections are similar. ";
        // Centres the text: its 54 characters give (76 - 54) / 2 + 1, column 12.
        EXPECT_EQ(row_text(s, 12, (76 - static_cast<int>(message.size())) / 2 + 1, static_cast<int>(message.size())),
                  message);
        EXPECT_EQ(PlaceSnapshot::take(places), before);
        EXPECT_EQ(screen_bytes(), screen) << "status lines not redrawn, screen as before";
    }
}

TEST_F(SearchTest, EscapeInTheFieldDoesNothing) {
    const PlaceSnapshot before = PlaceSnapshot::take(places);
    const ScreenBytes screen = screen_bytes();
    headless_text("Lanc");
    headless_key(27);
    run();
    // Five events, four letters and Escape; before event 1 only the "L" has been typed.
    const ScreenBytes& s = screen_before_event(5, 1);
    EXPECT_EQ(row_text(s, 12, 11, 35), " Please input a name for searching:");
    // The prompt's 35 characters end at column 45, and the field starts after a gap of one.
    EXPECT_EQ(row_text(s, 12, 47, 20), "L...................") << "the field at column 36 of the window";
    EXPECT_EQ(attr_of(s, 11, 10), 0x3F) << "frame in bright white on cyan";
    EXPECT_EQ(PlaceSnapshot::take(places), before);
    EXPECT_EQ(screen_bytes(), screen);
}

TEST_F(SearchTest, ChoosingMarcusHookMakesTheStationCurrent) {
    // The menu letter depends on where the search ranks the name, so the test looks up the index
    // first.
    const NameSearchResult found = search_by_name("Marcus Hook");
    int index = -1;
    for (size_t i = 0; i < found.matches.size(); ++i)
        if (std::string(found.matches[i].name) == "Marcus Hook") index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    type_name("Marcus Hook");
    // The lower-case letter picks the item at once, with no Enter: index 2 would be 'c' for item
    // C.
    headless_key('a' + index);
    run();
    const int river = coastal_area("Delaware River");
    EXPECT_EQ(places.region_index, place_database.region_count);
    EXPECT_EQ(places.area_index, river);
    EXPECT_EQ(places.place_index, station(river, "Marcus Hook"));
    EXPECT_EQ(place_list_kind(places.region_index, places.area_index), kCoastalList);
    EXPECT_EQ(places.current.site.latitude_ddmm, 3949);
    EXPECT_EQ(places.current.site.longitude_ddmm, 7525);
    EXPECT_EQ(places.current.site.tide_time_offset_hmm, -111);
    EXPECT_EQ(places.current.site.tide_height_ratio_percent, 91);
    EXPECT_EQ(places.current.site.tide_table, place_database.coastal_areas[river].table);
}

TEST_F(SearchTest, HeadingIsListedButCannotBeChosen) {
    const NameSearchResult found = search_by_name("Schuylkill");
    ASSERT_FALSE(found.matches.empty());
    const int last = static_cast<int>(found.matches.size()) - 1;
    ASSERT_STREQ(found.matches[static_cast<size_t>(last)].name, "#Schuylkill River ...");
    const PlaceSnapshot before = PlaceSnapshot::take(places);
    type_name("Schuylkill");
    // If this letter did choose the heading, the Escape after it would be left over and run()
    // would fail.
    headless_key('a' + last);   // ignored
    headless_key(27);
    run();
    const ScreenBytes& s = screen_when_left(1);
    // Column 21 holds a space, then come the letter, a dot and a space, so the name starts at 25.
    // It is shown without its '#'.
    EXPECT_EQ(row_text(s, 1 + last, kMenuCol + 5, 36), "Schuylkill River ..., Delaware River");
    EXPECT_EQ(PlaceSnapshot::take(places), before);
}

TEST_F(SearchTest, ChoosingARegularPlaceSetsItsTriple) {
    const NameSearchResult found = search_by_name("Lancaster");
    ASSERT_GE(found.matches.size(), 2u);
    const NameMatch m = found.matches[1];
    type_name("Lancaster");
    // The menu opens on its first item, so one step down reaches matches[1].
    headless_ext(kScanDown);
    headless_key(13);
    run();
    EXPECT_EQ(places.region_index, m.region_index);
    EXPECT_EQ(places.area_index, m.area_index);
    EXPECT_EQ(places.place_index, m.place_index);
    EXPECT_EQ(places.current.name, m.name) << "refers to the table's own name";
    EXPECT_EQ(places.current.list_name, m.list_name);
}

}  // namespace
