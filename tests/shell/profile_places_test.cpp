// A profile's special places as the place menus offer them, and written back.
#include <cstdio>
#include <cstring>

#include "places/selection.h"
#include "shell/profile.h"
#include "shell/shell_fixture.h"
#include "textui/reset.h"

namespace {

using ProfilePlaces = ShellMenusTest;

TEST_F(ProfilePlaces, ProfilePlaceBeginningWithAMarkStaysChoosable) {
    // Names the program itself refuses, but a hand-edited profile may hold.
    {
        std::FILE* f = std::fopen("userpro.fil", "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("A A A  46 LPT1        LAT    LON  TimeZone \r\n"
                   "........NAME........ ##,## ###,## ##\r\n"
                   "#Heading             40,05  77,10  5\r\n"
                   "-Eddy                41,02  76,55  6\r\n",
                   f);
        std::fclose(f);
    }
    read_profile(app);
    ASSERT_EQ(app.places.special_count, 2);
    const int areas = place_database.regions[0].area_count;
    for (char letter : {'a', 'b'}) {
        SCOPED_TRACE(letter);
        textui_reset();
        select(0, 0, 0);
        headless_ext(kScanLeft);      // to the area menu
        headless_key('A' + areas);    // 'Special' Places
        headless_key(letter);
        run_place_selection(app.places);
        EXPECT_EQ(headless_script_left(), 0);
        EXPECT_EQ(win_open_count(), 0);
        ASSERT_EQ(place_list_kind(app.places.region_index, app.places.area_index), kSpecialList);
        EXPECT_EQ(app.places.place_index, letter - 'a');
    }
    EXPECT_STREQ(app.places.special_places[0].name, " #Heading");
    EXPECT_STREQ(app.places.special_places[1].name, " -Eddy");
    EXPECT_EQ(app.places.current.site.latitude_ddmm, 4102);

    ASSERT_TRUE(write_profile(app));
    std::FILE* f = std::fopen("userpro.fil", "rb");
    ASSERT_NE(f, nullptr);
    char text[512] = {};
    (void)!std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    EXPECT_NE(std::strstr(text, "\r\n #Heading            40,05  77,10  5\r\n"
                                " -Eddy               41,02  76,55  6\r\n"),
              nullptr)
        << text;
}

}  // namespace
