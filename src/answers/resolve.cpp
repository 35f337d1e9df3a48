/*
 * Resolves typed names, indexes and ids to the query's one place. Each reader searches its tables
 * in a fixed order and ends in one of two ways: `take` stores the place and marks the input given,
 * or `fail` fills the problem and returns false with the query untouched. Ambiguous text is
 * refused with its candidates in the readers for places and stations, while the town reader takes
 * the first name its search returns. The problem texts hold field marks, so they name no front
 * end's options directly.
 */
#include "answers/resolve.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "answers/formats.h"
#include "answers/names.h"
#include "places/lookup.h"
#include "places/station_names.h"
#include "places/stations.h"
#include "places/towns.h"
#include "places/tables.h"

namespace {

constexpr int kMaxSuggestions = 8;
constexpr size_t kMaxCandidates = 10;
// Most stations a refusal names.
constexpr size_t kMostNamed = 10;

// Returns false so that a reader can refuse in one statement. `rest` follows the input's name
// directly and so begins with its own blank or colon.
bool fail(Problem& problem, Field field, const std::string& rest) {
    problem = field_problem(field, rest);
    return false;
}

// Place and given mark are set together; `field` records which input was used, not what sort of
// place came out of it.
void take(Query& query, Field field, const PlaceId& place) {
    query.place = place;
    query.given.add(field);
}

// Up to kMostNamed labels, "; "-separated, with " ..." when there are more.
std::string station_labels(const std::vector<int>& found) {
    std::string text;
    for (size_t i = 0; i < found.size(); ++i) {
        if (i == kMostNamed) return text + " ...";
        text += (i > 0 ? "; " : "") + station_label(found[i]);
    }
    return text;
}

// Whole numbers R,A,P.
bool parse_triple(const std::string& text, long (&v)[3]) {
    size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        // The third number runs to the end of the text, so a further comma fails the digit test:
        // "1,2,3,4" is refused, as are "1,,3" and "1,2".
        const size_t end = k < 2 ? text.find(',', start) : text.size();
        if (end == std::string::npos || end == start) return false;
        for (size_t i = start; i < end; ++i)
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        // Five digits at most, which stol can't overflow. Signs and blanks have already failed the
        // digit test.
        if (end - start > 5) return false;
        v[k] = std::stol(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string station_label(int index) {
    const TideStationEntry& s = tide_stations[index];
    std::string where = s.region;
    // The country is left out for US stations. With neither region nor country the label is just
    // the name and (id ...).
    if (std::strcmp(s.country_code, "US") != 0) where += (where.empty() ? "" : ", ") + std::string(s.country);
    return "\"" + std::string(s.name) + "\" (" + (where.empty() ? "" : where + ", ") + "id " + s.id + ")";
}

bool resolve_place(Query& query, const std::string& typed, Problem& problem) {
    const std::vector<PlaceRef> found = places_for_typed(typed, false);
    if (found.empty()) {
        const std::string similar = sound_alike(typed, false, kMaxSuggestions);
        return fail(problem, Field::place,
                    ": no place named " + quoted(typed) +
                        (similar.empty() ? " and none that sounds alike" : "; names that sound alike: " + similar));
    }
    // The name alone can't decide, so nothing is chosen: the refusal lists up to kMaxCandidates
    // places with coordinates to tell them apart, and points to the inputs that can.
    if (found.size() > 1) {
        std::string text = " " + quoted(typed) + " names " + std::to_string(found.size()) + " places:";
        for (size_t i = 0; i < found.size() && i < kMaxCandidates; ++i)
            text += (i > 0 ? "; " : " ") + place_label_with_coordinates(found[i]);
        if (found.size() > kMaxCandidates) text += "; ...";
        text += "; give \"Name, Area\", or " + field_mark(Field::place_id) + " R,A,P from " +
                field_mark(Field::list_places);
        return fail(problem, Field::place, text);
    }
    take(query, Field::place, listed_place_id(found.front()));
    return true;
}

bool resolve_place_id(Query& query, const std::string& typed, Problem& problem) {
    long v[3];
    // `v` is filled only when the parse succeeds. The indexes are compared with those of listed
    // places rather than used to reach into a table, so numbers out of range simply match nothing
    // and get the same refusal as malformed text.
    if (parse_triple(typed, v)) {
        for (const PlaceRef& p : database_places()) {
            if (p.region_index == v[0] && p.area_index == v[1] && p.place_index == v[2]) {
                take(query, Field::place_id, listed_place_id(p));
                return true;
            }
        }
    }
    return fail(problem, Field::place_id,
                " wants R,A,P, the region, area and place index of a place as " + field_mark(Field::list_places) +
                    " prints them, got " + quoted(typed));
}

bool resolve_station(Query& query, const std::string& typed, Problem& problem) {
    // Names that begin with '#' are headings within the coastal list. They are refused before the
    // search, with a message of their own, and only when typed exactly as stored.
    for (int a = 0; a < coastal_area_count; ++a)
        for (int k = 0; k < coastal_areas[a].place_count; ++k)
            if (coastal_areas[a].places[k].name[0] == '#' && typed == coastal_areas[a].places[k].name)
                return fail(problem, Field::station, " " + quoted(typed) + " is a heading of the coastal list, not a station");
    const std::vector<PlaceRef> found = places_for_typed(typed, true);
    if (found.size() == 1) {
        take(query, Field::station, listed_place_id(found.front()));
        return true;
    }
    if (found.size() > 1) {
        std::string text = " " + quoted(typed) + " names " + std::to_string(found.size()) + " stations:";
        for (size_t i = 0; i < found.size(); ++i) text += (i > 0 ? "; " : " ") + place_label(found[i]);
        return fail(problem, Field::station, text);
    }
    // Reached only when the coastal search found nothing, so a coastal station hides a harmonic
    // one of the same name.
    const std::vector<int> named = stations_for_typed(typed);
    if (named.size() == 1) {
        take(query, Field::station, HarmonicStation{static_cast<int16_t>(named.front())});
        return true;
    }
    if (named.size() > 1)
        return fail(problem, Field::station,
                    " " + quoted(typed) + " is in the names of " + std::to_string(named.size()) +
                        " stations: " + station_labels(named) + "; give more of the name, or " +
                        field_mark(Field::station_id));
    // Suggestions come from both lists, coastal names first. The limit applies to each search by
    // itself, so together they can exceed kMaxSuggestions; " ..." tells only of harmonic names
    // left out.
    std::string similar = sound_alike(typed, true, kMaxSuggestions);
    const std::vector<int> db = stations_sounding_like(typed);
    for (size_t i = 0; i < db.size() && i < kMaxSuggestions; ++i)
        similar += (similar.empty() ? "\"" : ", \"") + std::string(tide_stations[db[i]].name) + "\"";
    if (db.size() > kMaxSuggestions) similar += " ...";
    return fail(problem, Field::station,
                ": no tide station named " + quoted(typed) +
                    (similar.empty() ? " (e.g. \"Breakwater Harbor\"; " + field_mark(Field::listings) + ")"
                                     : "; stations that sound alike: " + similar));
}

bool resolve_town(Query& query, const std::string& typed, Problem& problem) {
    constexpr unsigned kinds = kind_bit(NameKind::town) | kind_bit(NameKind::zip) | kind_bit(NameKind::place);
    const LookupAnswer a = look_up_names(typed, kinds, kMaxSuggestions);
    // Checked before the names found, so a mistyped region or country is reported as such and not
    // as an unknown town.
    if (!a.unknown_qualifier.empty())
        return fail(problem, Field::town, ": no region or country is called " + quoted(a.unknown_qualifier));
    // Only the first name's match class is looked at, so this relies on the search returning its
    // best match first. When that one matched by sound, the names found become suggestions
    // instead.
    if (!a.found.empty() && a.found.front().match != MatchClass::sound) {
        take(query, Field::town, named_place_id(a.found.front().place));
        return true;
    }
    std::string similar;
    for (const FoundName& f : a.found) similar += (similar.empty() ? "" : ", ") + quoted(found_label(f.place));
    return fail(problem, Field::town,
                ": no town named " + quoted(typed) +
                    (similar.empty() ? " and none that sounds alike" : "; names that sound alike: " + similar));
}

bool resolve_town_id(Query& query, const std::string& typed, Problem& problem) {
    // Nine digits at most keep the number within int32_t. Empty or longer text counts as a slug.
    const bool digits = !typed.empty() && typed.size() <= 9 && typed.find_first_not_of("0123456789") == std::string::npos;
    // Five typed digits are tried as a ZIP code first and as a town id only when no such ZIP
    // exists. The length is that of the text, so "02134" can be a ZIP code while "2134" can't.
    const int zip = digits && typed.size() == 5 ? zip_index(static_cast<uint32_t>(std::stoul(typed))) : -1;
    if (zip >= 0) {
        take(query, Field::town_id, ZipPlace{zip});
        return true;
    }
    const int town = digits ? town_with_id(static_cast<int32_t>(std::stol(typed))) : town_with_slug(typed);
    if (town >= 0) {
        // A town of the place database is that place.
        const int listed = database_place_of_town(town);
        take(query, Field::town_id,
             listed >= 0 ? listed_place_id(database_places()[static_cast<size_t>(listed)]) : PlaceId{TownPlace{town}});
        return true;
    }
    return fail(problem, Field::town_id,
                " wants a town's GeoNames id or its slug (e.g. lancaster-pennsylvania-us), as " +
                    field_mark(Field::list_towns) + " prints them, or a US ZIP code, got " + quoted(typed));
}

std::string found_label(const NamedPlace& place) {
    const PlaceSummary s = summarize(place);
    // A ZIP code alone says little, so its area follows it. An empty region or country is skipped
    // along with its comma.
    std::string label = s.kind == std::string("zip") ? s.name + " " + s.area : s.name;
    if (!s.region.empty()) label += ", " + s.region;
    if (!s.country.empty()) label += ", " + s.country;
    return label;
}

bool resolve_station_id(Query& query, const std::string& typed, Problem& problem) {
    int index = station_by_id(typed);
    // The station id as typed goes first; a number is tried in the earlier list only when that
    // finds nothing. Six digits at most keep strtol in range.
    const bool digits = !typed.empty() && typed.size() <= 6 && typed.find_first_not_of("0123456789") == std::string::npos;
    if (index < 0 && digits) {
        // An id of the earlier numeric list: the same NOAA station.
        const long id = std::strtol(typed.c_str(), nullptr, 10);
        index = station_by_legacy_id(id);
        // Exactly -1 means that the earlier list has this id but the database lacks its station,
        // which is why the message may read entry id - 1. Other negative results fall through to
        // the general refusal below.
        if (index == -1)
            return fail(problem, Field::station_id,
                        " " + typed + ": station " + typed + " of the earlier list (" + legacy_station_ids[id - 1].noaa +
                            ") is not in the tide database; " + field_mark(Field::nearest_station) + " finds another");
    }
    if (index < 0)
        return fail(problem, Field::station_id,
                    " wants a station id such as \"noaa/8443970\" (" + field_mark(Field::list_stations) +
                        " lists them), got " + quoted(typed));
    take(query, Field::station_id, HarmonicStation{static_cast<int16_t>(index)});
    return true;
}
