#pragma once
// Search of the place database by the sound of a name: a Soundex-family code,
// the match test, and the search with its narrowing by exact letters.
#include <cstdint>
#include <vector>

// Most matches a result menu offers.
constexpr int kMaxNameMatches = 23;

// A code: the upper-cased first character and three digits "0".."6", then NUL.
struct SoundCode {
    char text[5];
};

// One place found by the search, with its triple as AppState holds it
// (coastal stations carry the region count as region index).
struct NameMatch {
    const char* name;         // the stored name (markers kept)
    const char* list_name;    // the area's or the coastal area's name
    SoundCode code;
    int16_t region_index;
    int16_t area_index;
    int16_t place_index;
};

// What the search offers: at most 23 matches, and how many remained after
// narrowing, before the cut from the head (more than 23: the list is cut).
struct NameSearchResult {
    std::vector<NameMatch> matches;
    int remaining;
};

// Returns the sound code of a name; only its first 30 characters count.
// An empty name codes as "?000", which matches nothing.
SoundCode sound_code(const char* name);

// Returns whether a candidate name matches a typed name's code: its leading
// non-letters are skipped, its first letter must equal the code's, and its
// digits must equal the code's up to the code's first "0".
bool sound_matches(const char* candidate, const SoundCode& code);

// Returns every place and then every coastal station of the database whose
// name matches the code, in table order.
std::vector<NameMatch> collect_sound_matches(const SoundCode& code);

// Drops matches whose stored name differs from the typed text at position
// q = 1, 2, ... (exact characters), walking the list from its head and
// stopping the moment no more than 23 remain.
void narrow_matches(std::vector<NameMatch>& matches, const char* typed);

// Returns the search for a typed name: the matches narrowed by its letters,
// the count that remained, and at most the last 23 of them.
NameSearchResult search_by_name(const char* typed);
