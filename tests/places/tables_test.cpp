// The generated place tables against their source, data/pa_places.csv.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "places/place_names.h"
#include "places/tables.h"

namespace {

// One source row in the form the tables use: degrees times 100 plus minutes, with western
// longitudes positive. This lets its coordinates be compared with table entries for equality.
struct CsvRow {
    std::string name, county;
    int latitude, longitude;   // DDMM
};

// Rounds to whole minutes before splitting, so a round-up carries into the degrees: 39.999 gives
// 2400 minutes and 4000, not 3960. Likewise 39.8843 gives 2393 minutes, which is 39 * 60 + 53, and
// so 3953.
int to_ddmm(double degrees) {
    const long minutes = static_cast<long>(std::floor(degrees * 60.0 + 0.5));
    return static_cast<int>((minutes / 60) * 100 + minutes % 60);
}

std::vector<CsvRow> read_csv() {
    // A file that cannot be opened yields no rows instead of an error here; the row count check in
    // the first test then fails.
    std::ifstream in(QB_SOURCE_DIR "/data/pa_places.csv");
    std::vector<CsvRow> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string name, county, lat, lon;
        // The line is split at every comma with no handling of quotes, so the fields read here
        // must not contain one. Further columns are ignored.
        std::getline(ss, name, ',');
        std::getline(ss, county, ',');
        std::getline(ss, lat, ',');
        std::getline(ss, lon, ',');
        // The source gives western longitudes as negative degrees, so the sign is turned to match
        // the tables. std::stod throws if a coordinate is not a number.
        rows.push_back({name, county, to_ddmm(std::stod(lat)), to_ddmm(-std::stod(lon))});
    }
    return rows;
}

// County of an area: its name without the " X-Y" letters.
std::string county_of(const AreaEntry& area) {
    std::string name = area.name;
    const size_t n = name.size();
    // In "Adams A-B" the length is 9, with a space at index 5 and a hyphen at 7, so the last four
    // characters go and "Adams" is left. "Montour" has neither and stays whole. The length test
    // comes first because n - 4 is unsigned and would wrap on a shorter name.
    if (n > 4 && name[n - 4] == ' ' && name[n - 2] == '-') name.resize(n - 4);
    return name;
}

// Returns the first letter in upper case, passing over digits, dots and blanks, so "1st Street"
// gives S. A name without letters gives the null character. The casts matter because the character
// functions are undefined for negative values.
char first_letter(const char* name) {
    while (*name && !std::isalpha(static_cast<unsigned char>(*name))) ++name;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(*name)));
}

// Lower-cased copy, so that order is compared without regard to case.
std::string folded(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The names a row may show: as it stands if it fits, else either cut.
std::set<std::string> shown_forms(const CsvRow& row) {
    // For "Loyalhanna Woodlands Number 1" the set holds both "Loyalhanna Wdlds No" and "Loyalhanna
    // Wdlds N 1". The tests accept either, since the row alone does not tell which cut the table
    // uses.
    if (row.name.size() <= 20) return {row.name};
    return {shorten_place_name(row.name, false), shorten_place_name(row.name, true)};
}

bool can_show(const CsvRow& row, const std::string& shown) { return shown_forms(row).count(shown) > 0; }

}  // namespace

TEST(PlaceTables, EveryCsvRowIsInItsCountyUnderItsShownName) {
    const std::vector<CsvRow> rows = read_csv();
    ASSERT_EQ(rows.size(), 9786u);

    // (county, lat, lon) -> shown names present in the tables.
    std::multimap<std::tuple<std::string, int, int>, std::string> present;
    // Counted apart from the multimap, which shrinks as rows are matched, so the full number of
    // entries is still known at the end.
    int total = 0;
    for (int r = 0; r < region_count; ++r)
        for (int a = 0; a < regions[r].area_count; ++a) {
            const AreaEntry& area = regions[r].areas[a];
            for (int p = 0; p < area.place_count; ++p, ++total)
                present.emplace(std::make_tuple(county_of(area), area.places[p].latitude_ddmm,
                                                area.places[p].longitude_ddmm),
                                area.places[p].name);
        }

    // Each row takes an entry of its own: none is dropped, none counted twice.
    for (const CsvRow& row : rows) {
        // Several places can share a county and a rounded position, so the range may hold more
        // than one name and is searched for one this row can show.
        auto [lo, hi] = present.equal_range({row.county, row.latitude, row.longitude});
        auto it = lo;
        while (it != hi && !can_show(row, it->second)) ++it;
        EXPECT_NE(it, hi) << row.name << " (" << row.county << ")";
        // Removing the matched entry makes two identical rows need two entries. Other iterators of
        // the multimap stay valid, and the range is looked up anew for the next row.
        if (it != hi) present.erase(it);
    }
    // Every row having found its own entry, equal totals mean that the tables hold no entry
    // without a source row.
    EXPECT_EQ(total, static_cast<int>(rows.size()));
}

TEST(PlaceTables, CountiesAreasAndRegionsFollowTheOrganisation) {
    ASSERT_LE(region_count, 22);
    std::vector<std::string> counties;
    std::map<std::string, int> areas_of_county;
    int area_total = 0;
    for (int r = 0; r < region_count; ++r) {
        const RegionEntry& region = regions[r];
        ASSERT_GE(region.area_count, 1);
        ASSERT_LE(region.area_count, 22);
        // Regions of 22 areas, the last one holding the rest.
        if (r + 1 < region_count) {
            // With the 453 areas checked below, this makes 20 full regions of 22, or 440 areas,
            // and a last region of 13.
            EXPECT_EQ(region.area_count, 22) << region.name;
        }
        // The name joins the counties of the first and last area without their letters. A region
        // lying wholly in one county would show that county on both sides.
        const std::string expected_name = county_of(region.areas[0]) + " - " +
                                          county_of(region.areas[region.area_count - 1]);
        EXPECT_EQ(region.name, expected_name);
        for (int a = 0; a < region.area_count; ++a, ++area_total) {
            const AreaEntry& area = region.areas[a];
            EXPECT_GE(area.place_count, 7) << area.name;
            // In a place menu, 23 entries take rows 1 to 23, between frame lines on rows 0 and 24.
            EXPECT_LE(area.place_count, 23) << area.name;
            EXPECT_LE(std::strlen(area.name), 18u) << area.name;
            EXPECT_EQ(area.time_zone_hours, 5);
            const std::string county = county_of(area);
            // Comparing with the last county alone is enough while a county's areas stand
            // together, even across two regions. A county split apart would be listed twice.
            if (counties.empty() || counties.back() != county) counties.push_back(county);
            ++areas_of_county[county];
        }
    }
    EXPECT_EQ(counties.size(), 67u);
    EXPECT_EQ(area_total, 453);
    // The comparison is strict, so it rejects a repeated county as well as a wrong order.
    for (size_t i = 1; i < counties.size(); ++i) EXPECT_LT(folded(counties[i - 1]), folded(counties[i]));

    // Area names: the county alone for a one-area county, else the first
    // letters of the first and last place; a county's places sorted and cut
    // into the fewest areas of at most 23.
    std::map<std::string, int> places_of_county;
    std::map<std::string, std::vector<std::string>> county_places;
    // A second pass is needed because an area's expected name depends on how many areas its county
    // has, and that is known only once the first pass has seen them all.
    for (int r = 0; r < region_count; ++r)
        for (int a = 0; a < regions[r].area_count; ++a) {
            const AreaEntry& area = regions[r].areas[a];
            const std::string county = county_of(area);
            places_of_county[county] += area.place_count;
            if (areas_of_county[county] == 1) {
                EXPECT_EQ(std::string(area.name), county);
            } else {
                // Builds the four-character ending from single characters, such as " A-B". It is
                // present even when both letters are the same.
                const std::string letters = {' ', first_letter(area.places[0].name), '-',
                                             first_letter(area.places[area.place_count - 1].name)};
                EXPECT_EQ(std::string(area.name), county + letters);
            }
            // Names are gathered in table order across the county's areas, so the order check
            // below also covers the step from one area to the next.
            for (int p = 0; p < area.place_count; ++p) county_places[county].push_back(area.places[p].name);
        }
    // Division rounded up: 23 places give 45 / 23 = 1 area, and 24 places give 46 / 23 = 2.
    for (const auto& [county, n] : places_of_county)
        EXPECT_EQ(areas_of_county[county], (n + 22) / 23) << county;

    // Alphabetical within a county: shortening keeps the first letter, and
    // names that kept their source text keep their source order.
    std::set<std::pair<std::string, std::string>> verbatim;
    // Holds the source names by county, so that a shown name found here can be taken as
    // unshortened.
    for (const CsvRow& row : read_csv()) verbatim.emplace(row.county, row.name);
    for (const auto& [county, names] : county_places)
        for (size_t i = 1; i < names.size(); ++i) {
            const std::string &a = names[i - 1], &b = names[i];
            EXPECT_LE(first_letter(a.c_str()), first_letter(b.c_str())) << a << " / " << b;
            // Full order is required only between two unshortened neighbours, because an
            // abbreviation can move a name: "Saint" sorts before "Salem", but "St" sorts after it.
            if (verbatim.count({county, a}) && verbatim.count({county, b})) {
                EXPECT_LE(folded(a), folded(b)) << a << " / " << b;
            }
        }
}

TEST(PlaceTables, NamesFitAndDifferWithinAnAreaExceptTrueNamesakes) {
    // Places of an area may show one name only when they share their source
    // name: every entry showing it must stand for a row of that name, which
    // the county has at least as many times.
    const std::vector<CsvRow> rows = read_csv();
    std::map<std::pair<std::string, std::string>, int> rows_named;  // (county, source name) -> rows
    // (county, lat, lon, shown) -> source names of the rows that may show so there
    std::map<std::tuple<std::string, int, int, std::string>, std::set<std::string>> sources;
    for (const CsvRow& row : rows) {
        ++rows_named[{row.county, row.name}];
        // A long name is entered under both of its cuts, so the lookup below succeeds whichever
        // one the table shows.
        for (const std::string& shown : shown_forms(row))
            sources[{row.county, row.latitude, row.longitude, shown}].insert(row.name);
    }
    int shared_names = 0, shared_pairs = 0;
    for (int r = 0; r < region_count; ++r)
        for (int a = 0; a < regions[r].area_count; ++a) {
            const AreaEntry& area = regions[r].areas[a];
            const std::string county = county_of(area);
            std::map<std::string, std::vector<const PlaceEntry*>> by_name;
            for (int p = 0; p < area.place_count; ++p) {
                const PlaceEntry& place = area.places[p];
                EXPECT_GT(std::strlen(place.name), 0u);
                EXPECT_LE(std::strlen(place.name), 20u) << place.name;
                // In station lists a leading '#' marks a heading that cannot be chosen, so a place
                // name must not start with one.
                EXPECT_NE(place.name[0], '#');
                EXPECT_TRUE(is_inside_state(place.latitude_ddmm, place.longitude_ddmm)) << place.name;
                // Minutes end at 59; a rounding that failed to carry into the degrees would show
                // up here as 60.
                EXPECT_LE(place.latitude_ddmm % 100, 59);
                EXPECT_LE(place.longitude_ddmm % 100, 59);
                by_name[place.name].push_back(&place);
            }
            for (const auto& [name, entries] : by_name) {
                if (entries.size() < 2) continue;
                ++shared_names;
                // Counts the places beyond the first: a name shown three times adds 1 to
                // shared_names and 2 to shared_pairs.
                shared_pairs += static_cast<int>(entries.size()) - 1;
                std::set<std::string> common;
                for (size_t e = 0; e < entries.size(); ++e) {
                    // If no source row matches this position and name, the lookup creates an empty
                    // set. The intersection then becomes empty too, and the entry fails the
                    // namesake check.
                    const std::set<std::string>& here =
                        sources[{county, entries[e]->latitude_ddmm, entries[e]->longitude_ddmm, name}];
                    if (e == 0) {
                        // The first entry's sources seed the intersection; starting from an empty
                        // set would leave it empty for good.
                        common = here;
                        continue;
                    }
                    std::set<std::string> kept;
                    for (const std::string& source : common)
                        if (here.count(source)) kept.insert(source);
                    common = kept;
                }
                bool namesakes = false;
                // One common source name is enough, provided the county has at least as many rows
                // of that name as the area has entries showing it.
                for (const std::string& source : common)
                    namesakes = namesakes || rows_named[{county, source}] >= static_cast<int>(entries.size());
                EXPECT_TRUE(namesakes) << name << " shows " << entries.size() << " times in " << area.name;
            }
        }
    // 45 names shared within a county, by 51 places beyond the first, each
    // in one area with its namesakes.
    EXPECT_EQ(shared_names, 45);
    // Together the two totals cover 45 + 51 = 96 places. A change in the source or in the
    // shortening can move either number.
    EXPECT_EQ(shared_pairs, 51);
}

TEST(PlaceTables, KnownPlacesSitWhereTheSourcePutsThem) {
    struct Case {
        const char* name;
        const char* area;
        int16_t latitude, longitude;
    };
    // Latitudes and longitudes: the source's decimal degrees rounded to minutes.
    const Case cases[] = {
        {"Abbottstown", "Adams A-B", 3953, 7659},
        {"Danville", "Montour", 4058, 7637},
        {"Loyalhanna Wdlds N 1", "Westmoreland L-M", 4027, 7926},
        {"Loyalhanna Wdlds N 2", "Westmoreland L-M", 4027, 7928},
        {"Mdws at Lwr Gwynedd", "Montgomery M-N", 4009, 7511},
    };
    // The search ends at the first entry with the name, in table order, and checks that one alone.
    // A name added to the cases must therefore not occur in an earlier area.
    for (const Case& c : cases) {
        bool found = false;
        for (int r = 0; r < region_count && !found; ++r)
            for (int a = 0; a < regions[r].area_count && !found; ++a) {
                const AreaEntry& area = regions[r].areas[a];
                for (int p = 0; p < area.place_count && !found; ++p) {
                    if (std::strcmp(area.places[p].name, c.name) != 0) continue;
                    found = true;
                    EXPECT_STREQ(area.name, c.area) << c.name;
                    EXPECT_EQ(area.places[p].latitude_ddmm, c.latitude) << c.name;
                    EXPECT_EQ(area.places[p].longitude_ddmm, c.longitude) << c.name;
                }
            }
        EXPECT_TRUE(found) << c.name;
    }
}

TEST(PlaceTables, DatabaseAndStateBox) {
    EXPECT_STREQ(place_database.state_name, "Pennsylvania");
    EXPECT_EQ(place_database.region_count, region_count);
    // The tables are compared by address, so the database must refer to these very arrays and not
    // to copies with equal contents.
    EXPECT_EQ(place_database.regions, regions);
    EXPECT_EQ(place_database.coastal_area_count, coastal_area_count);
    EXPECT_EQ(place_database.coastal_areas, coastal_areas);

    struct Case {
        int16_t latitude, longitude;
        bool inside;
    };
    // The box runs from 3900 to 4300 and from 7400 to 8100, edges included. The value one minute
    // below 3900 is 3859, not 3899, because the last two digits are minutes.
    const Case cases[] = {
        {4300, 7400, true},  {3900, 8100, true},  {4301, 7700, false}, {4100, 7399, false},
        {3859, 7700, false}, {4100, 8101, false}, {3848, 7505, false}, {4005, 7710, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_inside_state(c.latitude, c.longitude), c.inside) << c.latitude << " " << c.longitude;
}

TEST(PlaceNames, LongNamesAreAbbreviatedThenCut) {
    struct Case {
        const char* name;
        bool keep_last_word;
        const char* shown;
    };
    const Case cases[] = {
        {"Abbottstown", false, "Abbottstown"},
        {"Exactly Twenty Chars", false, "Exactly Twenty Chars"},
        // Only as many abbreviations as it takes, in table order.
        {"Mount Carmel Junction", false, "Mount Carmel Jct"},
        {"Saint Charles Furnace", false, "St Charles Furnace"},
        {"Bristol Terrace Number One", false, "Bristol Ter No One"},
        {"Pocono Mountain Woodland Lakes", false, "Pocono Mtn Wdld Lks"},
        {"Little Hollywood Mobile Home Park", false, "Little Hollywood MHP"},
        {"Southwest Center City", false, "SW Center City"},
        // Whole words only.
        {"Parkside Parkway Crossroads East", false, "Parkside Parkway Cro"},
        // No abbreviation left: cut, joiners trimmed from the end.
        {"Abcdefghijklmnopqrs-uvwxyz", false, "Abcdefghijklmnopqrs"},
        {"Loyalhanna Woodlands Number 1", false, "Loyalhanna Wdlds No"},
        {"Loyalhanna Woodlands Number 1", true, "Loyalhanna Wdlds N 1"},
        {"Abcdefghijklmnopqrstuvwxyz", true, "Abcdefghijklmnopqrst"},
    };
    // "Loyalhanna Wdlds No 1" is 21 characters, one too many. A plain cut at 20 loses the number
    // and then the trailing blank; keeping the last word shortens the part before it to 18
    // characters and adds " 1". Names that differ only in a final number can thus stay apart.
    for (const Case& c : cases) {
        const std::string shown = shorten_place_name(c.name, c.keep_last_word);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_LE(shown.size(), 20u) << c.name;
        // The order check within a county relies on this: a shortened name still starts with the
        // character it was sorted by.
        EXPECT_EQ(shown[0], c.name[0]) << c.name;
    }
}

TEST(PlaceNames, DisplayNameDropsTheSubEntryMarkOnly) {
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {
        {".   Girard Point", "Girard Point"},
        {".   Penrose Ave. Bridge  ", "Penrose Ave. Bridge"},
        {"Bristol", "Bristol"},
        {"Phil., S. Broad St.", "Phil., S. Broad St."},
        {"  Two leading", "  Two leading"},   // only a dotted name is trimmed
        {".", ""},
        {"", ""},
    };
    // A leading dot is what triggers the trimming, which removes the dot and the blanks at both
    // ends. Dots further in, as in "Phil., S. Broad St.", are left alone, and a lone dot gives an
    // empty text.
    for (const Case& c : cases) EXPECT_STREQ(display_name(c.stored).text, c.shown) << c.stored;
}
