/*
 * Finds database places from what a user typed and writes their labels for messages.
 * places_for_typed tries the whole text as a name, then splits it into name and area; each try
 * goes to places_named, which takes candidates from the name search and keeps those that match
 * letter for letter, or failing that without regard to case. sound_alike offers similar names
 * instead of matches.
 */
#include "answers/names.h"

#include <cctype>

#include "places/lookup.h"
#include "places/place_names.h"
#include "places/soundex.h"

namespace {

// Compares byte by byte; the casts keep bytes above 127 from reaching tolower as negative values,
// which it does not accept.
bool equal_folded(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both must end together, or "Port" would match "Portland".
    return a[i] == '\0' && i == b.size();
}

// Whether a stored name is the given name: exactly, or ignoring case.
bool names_match(const char* stored, const std::string& name, bool fold) {
    const DisplayName shown = display_name(stored);
    if (fold) return equal_folded(stored, name) || equal_folded(shown.text, name);
    return name == stored || name == shown.text;
}

}  // namespace

std::vector<PlaceRef> places_named(const std::string& name, const std::string* list, bool stations_only) {
    std::vector<PlaceRef> found;
    // The name search's candidates: every database name of the same key, in table order.
    const unsigned kinds = kind_bit(NameKind::coastal_station) | (stations_only ? 0u : kind_bit(NameKind::place));
    const std::vector<NamedPlace> keyed = names_keyed(name, kinds);
    // The pass that ignores case runs only if the exact one finds nothing, so an exact spelling is
    // not mixed with looser matches.
    for (bool fold : {false, true}) {
        for (const NamedPlace& n : keyed) {
            const PlaceRef& p = database_places()[static_cast<size_t>(n.index)];
            const PlaceRecord r = place_record(p);
            if (!names_match(r.name, name, fold)) continue;
            // The area is held to the same strictness as the name within a pass.
            if (list && !names_match(r.list_name, *list, fold)) continue;
            found.push_back(p);
        }
        if (!found.empty()) break;
    }
    return found;
}

std::vector<PlaceRef> places_for_typed(const std::string& typed, bool stations_only) {
    std::vector<PlaceRef> found = places_named(typed, nullptr, stations_only);
    // "Name, Area": the area follows one of the ", " (names may hold one too).
    size_t at = typed.size();
    // Splits from the last ", " backwards. "A, B, C" is tried as a whole, then as "A, B" in area
    // "C", then as "A" in area "B, C". The tests of `at` against 0 keep at - 1 from wrapping round
    // and rule out an empty name.
    while (found.empty() && at > 0 && (at = typed.rfind(", ", at - 1)) != std::string::npos && at > 0) {
        const std::string list = typed.substr(at + 2);
        found = places_named(typed.substr(0, at), &list, stations_only);
    }
    return found;
}

std::string place_label(const PlaceRef& p) {
    const PlaceRecord r = place_record(p);
    return std::string(display_name(r.name).text) + ", " + r.list_name;
}

std::string place_label_with_coordinates(const PlaceRef& p) {
    const PlaceRecord r = place_record(p);
    return place_label(p) + " (" + std::to_string(r.site.latitude_ddmm) + "," + std::to_string(r.site.longitude_ddmm) + ")";
}

std::string sound_alike(const std::string& typed, bool stations_only, int most) {
    // Only the part before the first ", " is compared by sound; without one, find returns npos and
    // substr takes the whole text.
    const std::string name = typed.substr(0, typed.find(", "));
    std::vector<PlaceRef> similar;
    // For stations the sound matches are filtered down to coastal ones; otherwise the general name
    // search supplies the list.
    if (stations_only) {
        const SoundCode code = sound_code(name.c_str());
        for (const NameMatch& m : collect_sound_matches(code))
            if (is_coastal({m.region_index, m.area_index, m.place_index}))
                similar.push_back({m.region_index, m.area_index, m.place_index});
    } else {
        for (const NameMatch& m : search_by_name(name.c_str()).matches)
            similar.push_back({m.region_index, m.area_index, m.place_index});
    }
    std::string text;
    for (size_t i = 0; i < similar.size(); ++i) {
        // Reached only when a further name exists, so exactly `most` names end without the dots.
        if (static_cast<int>(i) == most) {
            text += " ...";
            break;
        }
        text += (i > 0 ? ", \"" : "\"") + place_label(similar[i]) + "\"";
    }
    return text;
}
