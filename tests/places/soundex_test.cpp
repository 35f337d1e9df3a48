// Sound codes, the match test, and the search with its narrowing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "places/soundex.h"
#include "places/tables.h"

namespace {

std::string code_of(const char* name) {
    return sound_code(name).text;
}

SoundCode code(const char* text) {
    SoundCode c = {};
    std::strncpy(c.text, text, 4);
    return c;
}

// Every stored name in table order (places, then coastal stations).
std::vector<const char*> all_names() {
    std::vector<const char*> names;
    for (int r = 0; r < region_count; ++r)
        for (int a = 0; a < regions[r].area_count; ++a)
            for (int p = 0; p < regions[r].areas[a].place_count; ++p)
                names.push_back(regions[r].areas[a].places[p].name);
    for (int a = 0; a < coastal_area_count; ++a)
        for (int p = 0; p < coastal_areas[a].place_count; ++p) names.push_back(coastal_areas[a].places[p].name);
    return names;
}

NameMatch fixture_match(const char* name) {
    return NameMatch{name, "Test", sound_code(name), 0, 0, 0};
}

}  // namespace

TEST(SoundCode, CodesByTheLetterGroups) {
    struct Case {
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {"Pfister", "P236"},   // P and f one group: one digit
        {"Pister", "P236"},
        {"Tymczak", "T522"},   // c and z side by side: one digit
        {"Ashcraft", "A226"},  // the h separates s and c
        {"Tat", "T300"},       // the vowel separates the two t
        {"lancaster", "L522"}, // first character upper-cased
        {"Lloyd", "L300"},
        {"Bb", "B000"},
        {"B", "B000"},
        {"Robert", "R163"},
        {"Rupert", "R163"},
        {"Schuylkill River", "S424"},
        {"....................", ".000"},
        {"", "?000"},
        {"1st Street", "1232"},
        // Only the first 30 characters are coded.
        {"Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "A000"},
        {"Aaaaaaaaaaaaaaaaaaaaaaaaaaaab", "A100"},
    };
    for (const Case& c : cases) EXPECT_EQ(code_of(c.name), c.code) << '"' << c.name << '"';
}

TEST(SoundMatches, SkipsMarkersAndMatchesUpToTheCodesFirstZero) {
    struct Case {
        const char* candidate;
        const char* code;
        bool match;
    };
    const Case cases[] = {
        {"Pister", "P236", true},
        {"Pfister", "P236", true},
        {"Pistol", "P234", true},
        {"Pistol", "P236", false},
        {"pister", "P236", true},          // the candidate's letter is upper-cased
        {"Bister", "P236", false},         // first letters differ
        {".   Girard Point", "G663", true},  // leading non-letters skipped
        {"#Schuylkill River ...", "S424", true},
        {"Boalsburg", "B000", true},       // a short code matches every B
        {"Bryn Mawr", "B000", true},
        {"Avella", "B000", false},
        {"Lancaster", "L500", true},
        {"Lancaster", "L520", true},
        {"Lancaster", "L522", true},
        {"Lancaster", "L523", false},
        {"....", ".000", false},           // nothing but non-letters
        {"", "A000", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sound_matches(c.candidate, code(c.code)), c.match) << c.candidate << " / " << c.code;
}

TEST(NameSearch, CollectsInTableOrderWithTriples) {
    const SoundCode typed = sound_code("Springfield");
    const std::vector<NameMatch> found = collect_sound_matches(typed);
    std::vector<const char*> expected;
    for (const char* name : all_names())
        if (sound_matches(name, typed)) expected.push_back(name);
    ASSERT_EQ(found.size(), expected.size());
    ASSERT_GT(found.size(), 23u);
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].name, expected[i]);   // references into the tables
        EXPECT_EQ(std::string(found[i].code.text), sound_code(found[i].name).text);
        const NameMatch& m = found[i];
        ASSERT_LT(m.region_index, region_count);
        EXPECT_EQ(regions[m.region_index].areas[m.area_index].places[m.place_index].name, m.name);
        EXPECT_EQ(regions[m.region_index].areas[m.area_index].name, m.list_name);
    }

    // Coastal stations come last, with the region count as region index.
    const std::vector<NameMatch> marcus = collect_sound_matches(sound_code("Marcus Hook"));
    ASSERT_FALSE(marcus.empty());
    const NameMatch& last = marcus.back();
    EXPECT_STREQ(last.name, "Marcus Hook");
    EXPECT_STREQ(last.list_name, "Delaware River");
    EXPECT_EQ(last.region_index, region_count);
    EXPECT_STREQ(coastal_areas[last.area_index].places[last.place_index].name, "Marcus Hook");
}

TEST(NameSearch, FewMatchesAreAllOffered) {
    // "Lancaster" codes as L522; the data has five such names.
    const NameSearchResult result = search_by_name("Lancaster");
    const std::vector<NameMatch> all = collect_sound_matches(sound_code("Lancaster"));
    ASSERT_LE(all.size(), 23u);
    ASSERT_EQ(result.matches.size(), all.size());
    EXPECT_EQ(result.remaining, static_cast<int>(all.size()));
    bool lancaster = false;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(result.matches[i].name, all[i].name);
        lancaster |= std::strcmp(all[i].name, "Lancaster") == 0;
    }
    EXPECT_TRUE(lancaster);
}

TEST(NameSearch, ManyMatchesNarrowLetterByLetterToAtMost23) {
    for (const char* typed : {"Springfield", "Pleasant Valley", "Centerville"}) {
        const std::vector<NameMatch> all = collect_sound_matches(sound_code(typed));
        const NameSearchResult result = search_by_name(typed);
        ASSERT_GT(all.size(), 23u) << typed;
        EXPECT_LE(result.matches.size(), 23u) << typed;
        EXPECT_EQ(result.remaining, static_cast<int>(result.matches.size())) << typed;
        // Survivors keep table order, and a name spelled as typed is never dropped.
        size_t next = 0;
        for (const NameMatch& m : result.matches) {
            while (next < all.size() && all[next].name != m.name) ++next;
            EXPECT_LT(next, all.size()) << m.name << " out of order";
            ++next;
        }
        int exact = 0, exact_kept = 0;
        for (const NameMatch& m : all) exact += std::strcmp(m.name, typed) == 0;
        for (const NameMatch& m : result.matches) exact_kept += std::strcmp(m.name, typed) == 0;
        EXPECT_GT(exact, 0) << typed;
        EXPECT_EQ(exact_kept, exact) << typed;
    }
}

TEST(NameSearch, SingleLetterIsCutFromTheHead) {
    const std::vector<NameMatch> all = collect_sound_matches(sound_code("B"));
    const NameSearchResult result = search_by_name("B");
    ASSERT_GT(all.size(), 23u);
    EXPECT_EQ(result.remaining, static_cast<int>(all.size()));   // no letter to narrow by
    ASSERT_EQ(result.matches.size(), 23u);
    for (size_t i = 0; i < 23; ++i) EXPECT_EQ(result.matches[i].name, all[all.size() - 23 + i].name);
    for (const NameMatch& m : all) EXPECT_EQ(m.name[0], 'B') << m.name;
}

TEST(NameSearch, NothingSimilarAndTheDottedDefault) {
    EXPECT_TRUE(search_by_name("....................").matches.empty());
    EXPECT_TRUE(search_by_name("").matches.empty());
}

TEST(NarrowMatches, ExactCharactersStopTheMomentNoMoreThan23Remain) {
    // 23 matches: nothing dropped.
    std::vector<NameMatch> list;
    for (int i = 0; i < 23; ++i) list.push_back(fixture_match("Xyz"));
    narrow_matches(list, "Xab");
    EXPECT_EQ(list.size(), 23u);

    // 26 matches: at q = 1 the walk drops "Xb..." entries from the head until
    // 23 remain and stops there, keeping the later ones.
    std::vector<const char*> names = {"Xb1", "Xa1", "Xb2", "Xb3", "Xb4"};
    for (int i = 0; i < 21; ++i) names.push_back("Xa");
    list.clear();
    for (const char* n : names) list.push_back(fixture_match(n));
    narrow_matches(list, "Xa");
    ASSERT_EQ(list.size(), 23u);
    EXPECT_STREQ(list[0].name, "Xa1");
    EXPECT_STREQ(list[1].name, "Xb4");   // kept: the walk stopped

    // Case-sensitive, and a name that ends before q differs.
    list.clear();
    for (int i = 0; i < 22; ++i) list.push_back(fixture_match("Xray"));
    list.push_back(fixture_match("XRay"));
    list.push_back(fixture_match("X"));
    narrow_matches(list, "Xr");
    ASSERT_EQ(list.size(), 23u);
    EXPECT_STREQ(list.back().name, "X");   // the first differing one was dropped
    list.push_back(fixture_match("Xr"));
    narrow_matches(list, "Xr");
    ASSERT_EQ(list.size(), 23u);
    for (const NameMatch& m : list) EXPECT_STRNE(m.name, "X");

    // When the typed text runs out the list stays long; positions go up only
    // after a whole walk.
    list.clear();
    for (int i = 0; i < 30; ++i) list.push_back(fixture_match(i < 25 ? "Xab" : "Xac"));
    narrow_matches(list, "Xab");
    EXPECT_EQ(list.size(), 25u);   // q = 1 keeps all; q = 2 drops the 5 "Xac"
}
