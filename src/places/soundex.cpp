#include "places/soundex.h"

#include <cctype>
#include <cstring>

#include "places/tables.h"

namespace {

constexpr int kMaxCodedLength = 30;

// Returns the digit of an upper-cased character by the letter groups.
char sound_digit(char upper) {
    switch (upper) {
    case 'B': case 'F': case 'P': case 'V': return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z': return '2';
    case 'D': case 'T': return '3';
    case 'L': return '4';
    case 'M': case 'N': return '5';
    case 'R': return '6';
    default: return '0';
    }
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool is_letter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

SoundCode sound_code(const char* name) {
    SoundCode code = {{'?', '0', '0', '0', '\0'}};
    if (name[0] == '\0') return code;
    code.text[0] = upper(name[0]);
    char previous = sound_digit(upper(name[0]));
    int next = 1;
    for (int i = 1; name[i] != '\0' && i < kMaxCodedLength && next <= 3; ++i) {
        const char digit = sound_digit(upper(name[i]));
        if (digit == previous) continue;
        if (digit != '0') code.text[next++] = digit;
        previous = digit;
    }
    return code;
}

bool sound_matches(const char* candidate, const SoundCode& code) {
    while (*candidate != '\0' && !is_letter(*candidate)) ++candidate;
    if (*candidate == '\0' || upper(*candidate) != code.text[0]) return false;
    const SoundCode own = sound_code(candidate);
    for (int i = 1; i <= 3; ++i) {
        if (code.text[i] == '0') return true;
        if (own.text[i] != code.text[i]) return false;
    }
    return true;
}

std::vector<NameMatch> collect_sound_matches(const SoundCode& code) {
    const PlaceDatabase& db = place_database;
    std::vector<NameMatch> out;
    for (int r = 0; r < db.region_count; ++r) {
        const RegionEntry& region = db.regions[r];
        for (int a = 0; a < region.area_count; ++a) {
            const AreaEntry& area = region.areas[a];
            for (int p = 0; p < area.place_count; ++p) {
                const char* name = area.places[p].name;
                if (sound_matches(name, code))
                    out.push_back({name, area.name, sound_code(name), static_cast<int16_t>(r),
                                   static_cast<int16_t>(a), static_cast<int16_t>(p)});
            }
        }
    }
    for (int a = 0; a < db.coastal_area_count; ++a) {
        const CoastalAreaEntry& area = db.coastal_areas[a];
        for (int p = 0; p < area.place_count; ++p) {
            const char* name = area.places[p].name;
            if (sound_matches(name, code))
                out.push_back({name, area.name, sound_code(name), db.region_count,
                               static_cast<int16_t>(a), static_cast<int16_t>(p)});
        }
    }
    return out;
}

void narrow_matches(std::vector<NameMatch>& matches, const char* typed) {
    const size_t typed_length = std::strlen(typed);
    size_t q = 1;
    while (matches.size() > static_cast<size_t>(kMaxNameMatches) && q < typed_length) {
        // One walk from the head at position q.
        size_t i = 0;
        while (i < matches.size() && matches.size() > static_cast<size_t>(kMaxNameMatches)) {
            const char* name = matches[i].name;
            const bool same = std::strlen(name) > q && name[q] == typed[q];
            if (same) {
                ++i;
            } else {
                matches.erase(matches.begin() + static_cast<long>(i));
            }
        }
        ++q;
    }
}

NameSearchResult search_by_name(const char* typed) {
    NameSearchResult result;
    result.matches = collect_sound_matches(sound_code(typed));
    narrow_matches(result.matches, typed);
    result.remaining = static_cast<int>(result.matches.size());
    if (result.remaining > kMaxNameMatches)
        result.matches.erase(result.matches.begin(), result.matches.end() - kMaxNameMatches);
    return result;
}
