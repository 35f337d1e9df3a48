// The tide database's stations by typed names.
#include "places/station_names.h"

#include <cctype>

#include "places/lookup.h"
#include "places/soundex.h"
#include "places/stations.h"

namespace {

char fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool equal_folded(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return a[i] == '\0' && i == b.size();
}

bool starts_folded(const char* text, const std::string& part) {
    size_t i = 0;
    while (i < part.size() && text[i] != '\0' && fold(text[i]) == fold(part[i])) ++i;
    return i == part.size();
}

bool contains_folded(const char* text, const std::string& part) {
    if (part.empty()) return false;
    for (const char* s = text; *s; ++s) {
        size_t i = 0;
        while (i < part.size() && s[i] != '\0' && fold(s[i]) == fold(part[i])) ++i;
        if (i == part.size()) return true;
    }
    return false;
}

}  // namespace

std::vector<int> stations_for_typed(const std::string& typed) {
    std::vector<int> found;
    if (typed.empty()) return found;
    const size_t comma = typed.find(',');
    const std::string first = typed.substr(0, comma);
    std::string rest = comma == std::string::npos ? "" : typed.substr(comma + 1);
    rest.erase(0, rest.find_first_not_of(' '));
    // The name search's candidates for the steps that compare whole names:
    // the stations of the same key (of the whole text; of its part before a comma).
    std::vector<int> whole, named;
    for (const NamedPlace& n : names_keyed(typed, kind_bit(NameKind::station))) whole.push_back(n.index);
    if (comma != std::string::npos)
        for (const NamedPlace& n : names_keyed(first, kind_bit(NameKind::station))) named.push_back(n.index);
    std::vector<int> every(static_cast<size_t>(tide_station_count));
    for (int i = 0; i < tide_station_count; ++i) every[static_cast<size_t>(i)] = i;
    for (int step = 0; step < 5 && found.empty(); ++step) {
        for (const int i : step < 2 ? whole : step == 2 ? named : every) {
            const TideStationEntry& s = tide_stations[i];
            const std::string region = s.region, country = s.country;
            const std::string where = region.empty() ? country : region + ", " + country;
            bool match = false;
            switch (step) {
                case 0: match = typed == s.name; break;
                case 1: match = equal_folded(s.name, typed); break;
                case 2:
                    match = comma != std::string::npos && equal_folded(s.name, first) && !rest.empty() &&
                            (starts_folded(where.c_str(), rest) || starts_folded(country.c_str(), rest));
                    break;
                case 3: match = starts_folded(s.name, typed); break;
                default: match = contains_folded(s.name, typed); break;
            }
            if (match) found.push_back(i);
        }
    }
    return found;
}

std::vector<int> stations_sounding_like(const std::string& typed) {
    const SoundCode code = sound_code(typed.substr(0, typed.find(',')).c_str());
    std::vector<int> found;
    for (int i = 0; i < tide_station_count; ++i) {
        const std::string name = tide_stations[i].name;
        if (sound_matches(name.substr(0, name.find(',')).c_str(), code)) found.push_back(i);
    }
    return found;
}
