#pragma once
// Support for the tests of the place, search and special-place menus: a fresh
// headless PC per test in a temporary working directory, the main screen's
// background, a known current place, and a comparable snapshot of the place
// state the menus change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>

#include "places/current.h"
#include "places/tables.h"
#include "support/scratch_dir.h"
#include "textui/harness.h"

// The fields of the place state that the menus may change.
struct PlaceSnapshot {
    int16_t region_index, area_index, place_index;
    const char* place_name;
    const char* list_name;
    int16_t latitude, longitude, time_zone;
    const HarmonicTable* tide_table;
    int16_t tide_time_offset, tide_height_ratio;
    int16_t special_count;

    static PlaceSnapshot take(const PlaceState& places) {
        const Site& site = places.current.site;
        return {places.region_index, places.area_index, places.place_index, places.current.name,
                places.current.list_name, site.latitude_ddmm, site.longitude_ddmm, site.time_zone_hours,
                site.tide_table, site.tide_time_offset_hmm, site.tide_height_ratio_percent, places.special_count};
    }
    bool operator==(const PlaceSnapshot&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PlaceSnapshot& s) {
    return os << "triple " << s.region_index << "," << s.area_index << "," << s.place_index << " place "
              << (s.place_name ? s.place_name : "(null)") << " " << s.latitude << "/" << s.longitude
              << " zone " << s.time_zone << " tide " << s.tide_time_offset << "/" << s.tide_height_ratio
              << " specials " << s.special_count;
}

class MenusTest : public TextUiTest {
protected:
    MenusTest() : places(own_places_) {}
    // A fixture above places hands in the place state of its own record.
    explicit MenusTest(PlaceState& state) : places(state) {}

    PlaceState& places;   // what the menus are given
    ScratchDir work_dir;

    void SetUp() override {
        TextUiTest::SetUp();
        ASSERT_TRUE(work_dir.make("qb_menus_", true));
        places.special_count = 0;
        std::memset(places.special_places, 0, sizeof places.special_places);
        places.current.site.tide_table = nullptr;
        places.current.site.tide_time_offset_hmm = 0;
        places.current.site.tide_height_ratio_percent = 0;
        select(0, 0, 0);
        draw_main_background();
    }
    void TearDown() override {
        work_dir.remove();
        TextUiTest::TearDown();
    }

    // Makes the triple current.
    void select(int region, int area, int place) {
        places.region_index = static_cast<int16_t>(region);
        places.area_index = static_cast<int16_t>(area);
        places.place_index = static_cast<int16_t>(place);
        select_current_place(places);
    }
    // Stores special place i.
    void put_special(int i, const char* name, int latitude, int longitude, int zone = 5) {
        Place& p = places.special_places[i];
        std::memset(p.name, 0, sizeof p.name);
        std::memcpy(p.name, name, std::min<size_t>(std::strlen(name), 20));
        p.latitude_ddmm = static_cast<int16_t>(latitude);
        p.longitude_ddmm = static_cast<int16_t>(longitude);
        p.time_zone_hours = static_cast<int16_t>(zone);
        if (places.special_count <= i) places.special_count = static_cast<int16_t>(i + 1);
    }
    // Makes special place i current, through the coastal list's special item.
    void select_special(int i) { select(place_database.region_count, place_database.coastal_area_count, i); }

    // Index of the coastal area called `name`, -1 when none.
    static int coastal_area(const char* name) {
        for (int a = 0; a < place_database.coastal_area_count; ++a)
            if (std::strcmp(place_database.coastal_areas[a].name, name) == 0) return a;
        return -1;
    }
    // Index of the station called `name` in coastal area `area`, -1 when none.
    static int station(int area, const char* name) {
        const CoastalAreaEntry& ca = place_database.coastal_areas[area];
        for (int p = 0; p < ca.place_count; ++p)
            if (std::strcmp(ca.places[p].name, name) == 0) return p;
        return -1;
    }

private:
    PlaceState own_places_ = {};
};
