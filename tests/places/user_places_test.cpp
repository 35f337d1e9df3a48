// Entry E: adding places by miles or degrees, the limits, deleting, and the
// current place after a delete.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "places/menus_fixture.h"
#include "places/selection.h"
#include "places/user_places.h"
#include "textui/reset.h"

namespace {

// Drives the special places entry from a scripted keyboard and checks both the stored table and
// the screens shown on the way. A test sets up places, queues the whole key script and then calls
// run(), which plays it to the end. Tests that look at a screen save the script length before
// run(), then pick the screen by the zero-based position of the key about to be read. Those
// positions are counted by hand from the script, so adding or removing a key shifts the ones after
// it. Tests that loop over cases reset the text UI and the place count themselves, because one
// fixture object serves the whole loop.
class SpecialTest : public MenusTest {
protected:
    bool changed = false;   // what the entry told the main menu
    void run() {
        // The keys must be queued before this call. A key left over means the entry ended sooner
        // than the script expected, and an open window means it returned without closing what it
        // had opened.
        changed = run_special_places(places);
        EXPECT_EQ(headless_script_left(), 0);
        EXPECT_EQ(win_open_count(), 0);
    }
    // Fills the first n slots with distinct places and makes none current.
    void fill(int n) {
        for (int i = 0; i < n; ++i) {
            // 20 characters and the terminator, the same width as the 20-dot name field checked
            // further down.
            char name[21];
            std::snprintf(name, sizeof name, "Hole %d", i + 1);
            // Each slot gets its own coordinates, so a test can tell which place sits in a slot
            // after a delete: index 2 is "Hole 3" at 4002 and 7702.
            put_special(i, name, 4000 + i, 7700 + i);
        }
    }
    // Script of a distance entry: a name, miles (Enter), each leg's miles and letter.
    static void by_miles(const char* name, int ns_miles, char ns, int ew_miles, char ew) {
        // The name and two Enters come before the first miles digit, so after an opening 'a' that
        // digit is at position 1 + name length + 2. Each leg then takes its digits, an Enter and a
        // letter: "10" north is 4 keys.
        headless_text(name);
        headless_key(13);
        headless_key(13);   // "Y/n": miles
        headless_text(std::to_string(ns_miles));
        headless_key(13);
        headless_key(ns);
        headless_text(std::to_string(ew_miles));
        headless_key(13);
        headless_key(ew);
    }
    // The "Locations" menu's entries as shown on a screen.
    static std::vector<std::string> locations(const ScreenBytes& s, int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            // The list starts on screen row 2, and 16 columns are read from column 25. Trailing
            // blanks are cut below so that short names compare equal to plain strings.
            std::string t = row_text(s, 2 + i, 25, 16);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            out.push_back(t);
        }
        return out;
    }
};

TEST_F(SpecialTest, AddsByMilesFromTheCurrentPlace) {
    struct Case {
        int ns_miles;
        char ns;
        int ew_miles;
        char ew;
        // Degrees times 100 plus minutes, with longitude growing to the west. Minutes carry at 60:
        // 10 miles is about 9 minutes of latitude, so 4005 goes north to 4014 but south to 3956,
        // and 11 minutes east of 7710 is 7659.
        int latitude, longitude;
    } cases[] = {
        {10, 'N', 10, 'E', 4014, 7659},   // 10 east at 40 deg 14 min is 11 minutes
        {10, 's', 10, 'w', 3956, 7721},
        {100, 'n', 0, 'e', 4132, 7710},
        {0, 'S', 0, 'W', 4005, 7710},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ns_miles) + c.ns + " " + std::to_string(c.ew_miles) + c.ew);
        textui_reset();
        // The place added by the previous case must go, or the new one would not land in slot 1.
        places.special_count = 0;
        put_special(0, "Home Pond", 4005, 7710, 5);
        select_special(0);
        headless_key('a');
        by_miles("Creek", c.ns_miles, c.ns, c.ew_miles, c.ew);
        headless_key('n');   // no other
        headless_key('q');
        run();
        ASSERT_EQ(places.special_count, 2);
        const Place& p = places.special_places[1];
        EXPECT_STREQ(p.name, "Creek");
        EXPECT_EQ(p.latitude_ddmm, c.latitude);
        EXPECT_EQ(p.longitude_ddmm, c.longitude);
        // The distance form never asks for a zone; the new place takes the 5 of the place it was
        // measured from.
        EXPECT_EQ(p.time_zone_hours, 5);
        EXPECT_STREQ(places.current.name, "Home Pond") << "the current place is not changed";
    }
}

TEST_F(SpecialTest, UnusableNamesAreAskedAgain) {
    put_special(0, "Home Pond", 4005, 7710, 5);
    select_special(0);
    headless_key('a');
    // Each refused name, and the reason shown on the border while it is asked again.
    const struct {
        const char* typed;
        const char* reason;
    } refused[] = {
        {"", "A name can't be only dots or blanks"},      // Enter on the untouched field
        {"   ", "A name can't be only dots or blanks"},
        {". .", "A name can't be only dots or blanks"},
        {"#1 Hole", "A name can't begin with # or -"},
        {"-Eddy", "A name can't begin with # or -"},
    };
    std::vector<int> asked_again;   // script position of the first key after each refusal
    // Starts at 1 for the 'a' already queued. Each refused name adds its length and one Enter, so
    // the sum is the position of the next key, where the refusal is on screen.
    int sent = 1;
    for (const auto& r : refused) {
        headless_text(r.typed);
        headless_key(13);
        sent += static_cast<int>(std::strlen(r.typed)) + 1;
        asked_again.push_back(sent);
    }
    by_miles("Hole 1", 0, 'N', 0, 'E');
    headless_key('n');
    headless_key('q');
    // Must be read before run(), which uses up the script and leaves nothing to count.
    const int total = headless_script_left();
    run();
    ASSERT_EQ(places.special_count, 2);
    EXPECT_STREQ(places.special_places[1].name, "Hole 1");
    for (size_t i = 0; i < asked_again.size(); ++i) {
        SCOPED_TRACE(std::string("after \"") + refused[i].typed + "\"");
        const ScreenBytes& again = screen_before_event(total, asked_again[i]);
        EXPECT_EQ(row_text(again, 12, 43, 20), "....................") << "the field is offered afresh";
        // The border holds this reason alone: nothing is left of a longer one before it.
        const std::string border = row_text(again, 13, 11, 59);
        const std::string reason = std::string("\xB5") + refused[i].reason + "\xC6";
        const size_t at = border.find(reason);
        ASSERT_NE(at, std::string::npos);
        // Cutting the reason out of the border must leave one repeated line character. A remnant
        // of a longer earlier message would show up here as a different character.
        EXPECT_EQ(border.substr(0, at) + border.substr(at + reason.size()),
                  std::string(border.size() - reason.size(), static_cast<char>(ch_of(again, 13, 11))));
    }
    // Once a name is taken the border is plain again.
    const ScreenBytes& form = screen_before_event(total, sent + 6 + 2);
    EXPECT_EQ(row_text(form, 12, 12, 9), "Hole 1 is");
    EXPECT_EQ(row_text(form, 13, 11, 59), std::string(59, static_cast<char>(ch_of(form, 13, 11))));
}

TEST_F(SpecialTest, DistanceFormShowsTheNamesAndTheDirectionHint) {
    put_special(0, "Home Pond", 4005, 7710, 5);
    select_special(0);
    headless_key('a');
    by_miles("Creek", 10, 'N', 10, 'E');
    headless_key('n');
    headless_key('q');
    const int total = headless_script_left();
    run();
    // Waiting for the first miles digit: row 12 of the window from column 10.
    const ScreenBytes& ns = screen_before_event(total, 1 + 5 + 2);
    EXPECT_EQ(row_text(ns, 12, 12, 36), "Creek is 0   miles N/S of Home Pond ");
    // Window columns count from column 11: the field at 5 + 5, the hint at 5 + 15.
    for (int c = 0; c < 3; ++c) {
        // With the 5 letters of "Creek" the number field covers columns 21 to 23 and the hint
        // columns 31 to 33. Both places move with the length of the name.
        EXPECT_EQ(attr_of(ns, 12, 11 + 5 + 5 + c), 0x6F) << "number field after the name";
        EXPECT_EQ(attr_of(ns, 12, 11 + 5 + 15 + c), 0x6F) << "hint over the dots";
    }
    EXPECT_EQ(attr_of(ns, 12, 11 + 5 + 14), 0x70);
    // Four keys further on ("10", Enter, 'N') the form waits for the first digit of the east or
    // west leg.
    const ScreenBytes& ew = screen_before_event(total, 1 + 5 + 2 + 4);
    EXPECT_NE(row_text(ew, 12, 12, 40).find("E/W"), std::string::npos);
    // "Locations" lists the places and comes back with the new one.
    EXPECT_EQ(locations(screen_before_event(total, 0), 1), std::vector<std::string>{"Home Pond"});
    EXPECT_EQ(locations(screen_when_left(1), 2), (std::vector<std::string>{"Home Pond", "Creek"}));
}

TEST_F(SpecialTest, LongNamesStayOnTheFormsLine) {
    const int area = coastal_area("Del., N.J., Penn.");
    select(place_database.region_count, area, station(area, "Taylors br, Blackbird Crk"));
    headless_key('a');
    by_miles("Twenty characters ab", 5, 'N', 5, 'W');
    headless_key('n');
    headless_key('q');
    const int total = headless_script_left();
    run();
    const ScreenBytes& s = screen_before_event(total, 1 + 20 + 2);
    // The 20-letter name and the fixed words take 41 of the 57 columns, which leaves 16 for the
    // station, so its 25-letter name is cut at "Blac".
    EXPECT_EQ(row_text(s, 12, 12, 57), "Twenty characters ab is 0   miles N/S of Taylors br, Blac");
    EXPECT_EQ(ch_of(s, 12, 69), ' ') << "nothing written into the last column";
    EXPECT_EQ(places.special_count, 1);
    EXPECT_EQ(places.special_places[0].latitude_ddmm, 3928);
}

TEST_F(SpecialTest, ZeroMilesFromAStationSouthOfTheStateIsRefused) {
    const int area = coastal_area("Coast & West Shore");
    select(place_database.region_count, area, station(area, "Cape Henlopen"));
    ASSERT_EQ(places.current.site.latitude_ddmm, 3848);
    headless_key('a');            // "Type 'A' to add a fishin hole."
    // Zero miles gives the station's own position, 38 deg 48 min, so the refusal rests on where
    // the new place lies and not on how far it was moved.
    by_miles("Beach", 0, 'N', 0, 'E');
    headless_key(' ');            // dismisses the message
    headless_key(27);             // the A/D/Q question: leave
    const int total = headless_script_left();
    run();
    // The last two keys are the blank and Escape, so this is the screen waiting for the blank,
    // with the message still up.
    const ScreenBytes& s = screen_before_event(total, total - 2);
    const std::string footer = "\xB5Sorry, That's too far out of state.\xC6";
    // The message is centred on a border 61 columns wide that starts at column 10. Its 37
    // characters leave 24, half of them on the left, so it begins at column 22.
    EXPECT_EQ(row_text(s, 13, 10 + (61 - static_cast<int>(footer.size())) / 2, static_cast<int>(footer.size())), footer);
    EXPECT_EQ(places.special_count, 0);
}

TEST_F(SpecialTest, DistancePastTheStatesNorthEdgeIsRefused) {
    put_special(0, "North", 4250, 7700);
    select_special(0);
    headless_key('a');
    // 20 miles is about 17 minutes, which would take 42 deg 50 min to about 43 deg 7 min.
    by_miles("Too far", 20, 'N', 0, 'E');
    headless_key(' ');
    headless_key('q');
    run();
    EXPECT_EQ(places.special_count, 1);
}

TEST_F(SpecialTest, AddsByDegreesWithDefaultsAndRanges) {
    headless_key('A');
    headless_text("Lake");
    headless_key(13);
    headless_key('n');             // degrees
    headless_text("6");            // zone
    headless_key(13);
    headless_text("44");           // out of 39..43: refused
    headless_key(13);
    headless_text("43");
    headless_key(13);
    headless_key(13);              // minutes: default 30
    headless_key(13);              // longitude degrees: default 77
    headless_text("5");
    headless_key(13);
    headless_key('N');             // no other
    headless_key(13);              // Enter counts as Q
    const int total = headless_script_left();
    run();
    ASSERT_EQ(places.special_count, 1);
    const Place& p = places.special_places[0];
    EXPECT_STREQ(p.name, "Lake");
    EXPECT_EQ(p.time_zone_hours, 6);
    EXPECT_EQ(p.latitude_ddmm, 4330) << "the degree form takes 43 deg 30 min, past the state's box";
    EXPECT_EQ(p.longitude_ddmm, 7705);
    // Position 12 is the first digit of "43", right after the Enter on 44. Position 9, used below,
    // is the first digit of "44", while the field still shows its default of 41.
    const ScreenBytes& refused = screen_before_event(total, 12);
    EXPECT_NE(row_text(refused, 13, 10, 61).find(" Out of Range, Rekey "), std::string::npos);
    const ScreenBytes& lat = screen_before_event(total, 9);
    EXPECT_EQ(row_text(lat, 12, 12, 55), "Please input the whole number DEGREES of Latitude :  41");
}

TEST_F(SpecialTest, EscapeAnywhereAbandonsTheAddition) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to a plain function pointer, so each case can carry its
        // own key script. The keys are queued when the loop calls it, after the reset.
        void (*script)();
    } cases[] = {
        {"name field", [] { headless_key(27); }},
        {"miles", [] { headless_text("Spot"); headless_key(13); headless_key('y'); headless_key(27); }},
        {"north or south", [] {
             headless_text("Spot"); headless_key(13); headless_key('y');
             headless_text("5"); headless_key(13); headless_key(27);
         }},
        {"degrees", [] {
             headless_text("Spot"); headless_key(13); headless_key('n');
             // Two Enters accept the default zone and latitude degrees, so Escape arrives at the
             // latitude minutes.
             headless_key(13); headless_key(13); headless_key(27);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        textui_reset();
        places.special_count = 0;
        headless_key('a');
        c.script();
        // An abandoned addition returns to the A/D/Q question even with an empty table, so one
        // more key is needed to leave.
        headless_key('q');
        run();
        EXPECT_EQ(places.special_count, 0);
    }
}

TEST_F(SpecialTest, TwentyFirstPlaceEndsTheAddingAndFillsTheTable) {
    // One free slot remains, so the addition below succeeds and the next 'a' meets the limit.
    fill(20);
    headless_key('a');
    by_miles("Last", 1, 'N', 1, 'E');   // from the first place of the database
    headless_key('a');                  // no "Care to add another?": the A/D/Q question
    headless_key('Q');                  // capital Q on the limit message ends the entry
    const int total = headless_script_left();
    run();
    EXPECT_EQ(places.special_count, 21);
    EXPECT_STREQ(places.special_places[20].name, "Last");
    const ScreenBytes& question = screen_before_event(total, total - 2);
    EXPECT_NE(find_row(question, "Do you wish to 'A'dd, 'D'elete or 'Q'uit?"), -1);
    const ScreenBytes& limit = screen_before_event(total, total - 1);
    EXPECT_NE(find_row(limit, "Sorry, selections are limited to 21 maximum."), -1);
}

TEST_F(SpecialTest, EmptyTableLeavesOnAnyKeyButA) {
    // The braces in int{'x'} give the list a single element type; a char beside two ints would not
    // deduce.
    for (int key : {int{'x'}, 27, 13}) {
        textui_reset();
        headless_key(key);
        run();
        EXPECT_NE(find_row(screen_when_left(1), "Type 'A' to add a fishin hole. Anything else leaves."), -1);
        EXPECT_EQ(places.special_count, 0);
    }
}

TEST_F(SpecialTest, NothingToDeleteSaysSo) {
    headless_key('a');
    headless_key(27);   // abandons the addition
    headless_key('d');
    headless_key('x');  // dismisses the message
    headless_key('d');
    // No 'q' follows: if the message returned to the question instead of ending the entry, the
    // script would run dry there.
    headless_key('Q');  // capital Q on the message ends the entry
    const int total = headless_script_left();
    run();
    EXPECT_NE(find_row(screen_before_event(total, 3), "Sorry, there are no places to be removed!"), -1);
}

TEST_F(SpecialTest, DeletingTheOnlyPlaceClosesLocations) {
    put_special(0, "Only", 4005, 7710);
    headless_key('d');
    headless_key(13);    // the first entry
    headless_key('q');   // straight back at the A/D/Q question
    const int total = headless_script_left();
    run();
    EXPECT_EQ(places.special_count, 0);
    // Position 2 is the 'q', directly after the delete. With nothing left there is no "another"
    // question to answer.
    const ScreenBytes& s = screen_before_event(total, 2);
    EXPECT_EQ(find_row(s, "Locations"), -1);
    EXPECT_NE(find_row(s, "Do you wish to 'A'dd, 'D'elete or 'Q'uit?"), -1);
}

TEST_F(SpecialTest, DeleteMovesLaterPlacesUp) {
    fill(4);
    headless_key('d');
    headless_key('b');   // Hole 2
    headless_key('y');
    // The letters follow the shortened list. After Hole 2 is gone the rows are Hole 1, Hole 3 and
    // Hole 4, so 'c' now picks Hole 4.
    headless_key('c');   // now Hole 4
    headless_key('n');
    headless_key('q');
    const int total = headless_script_left();
    run();
    ASSERT_EQ(places.special_count, 2);
    EXPECT_STREQ(places.special_places[0].name, "Hole 1");
    EXPECT_STREQ(places.special_places[1].name, "Hole 3");
    EXPECT_EQ(places.special_places[1].latitude_ddmm, 4002);
    EXPECT_EQ(places.special_places[1].longitude_ddmm, 7702);
    // Position 2 is the 'y', after the first delete and before the second, so three places are
    // still listed.
    EXPECT_EQ(locations(screen_before_event(total, 2), 3), (std::vector<std::string>{"Hole 1", "Hole 3", "Hole 4"}));
    EXPECT_NE(find_row(screen_before_event(total, 2), "Care to DELETE another? y/N:"), -1);
}

TEST_F(SpecialTest, CurrentSpecialPlaceStaysValidAfterADelete) {
    struct Case {
        const char* name;
        char deleted;            // letter of the deleted entry
        const char* current;     // name of the current place afterwards
        int place_index;
        bool special;
    } cases[] = {
        {"an earlier place", 'a', "Hole 2", 0, true},
        {"a later place", 'c', "Hole 2", 1, true},
        {"the current place", 'b', nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        textui_reset();
        places.special_count = 0;
        fill(3);
        select_special(1);
        headless_key('d');
        headless_key(c.deleted);
        headless_key('n');
        headless_key('q');
        run();
        EXPECT_EQ(places.special_count, 2);
        EXPECT_EQ(place_list_kind(places.region_index, places.area_index) == kSpecialList, c.special);
        EXPECT_EQ(places.place_index, c.place_index);
        if (c.special) {
            // On C strings this compares addresses, not text: the current name has to point into
            // the slot the place now occupies. The next line compares the text.
            EXPECT_EQ(places.current.name, places.special_places[places.place_index].name);
            EXPECT_STREQ(places.current.name, c.current);
            // 4001 belongs to Hole 2 whichever slot it is in, so the site must still be the same
            // place after the move.
            EXPECT_EQ(places.current.site.latitude_ddmm, 4001);
        } else {
            EXPECT_EQ(places.region_index, 0);
            EXPECT_EQ(places.area_index, 0);
            EXPECT_STREQ(places.current.name, place_database.regions[0].areas[0].places[0].name);
            EXPECT_TRUE(changed) << "the main menu is told to redraw the status lines";
        }
    }
}

}  // namespace
