#pragma once
// The name search of the web API: the sites a typed name means, ranked as
// exact names (the whole name, or its part before the first comma: "Sandy
// Hook" for "Sandy Hook, New Jersey"), then names that begin with it, then
// names that hold it, then names that sound alike (the place search's sound
// code, of the names' and the text's parts before a comma), each group in
// list order.
#include <string>
#include <vector>

// One site the search can find.
struct SearchSite {
    std::string id;          // what the API takes to name it: "5,2,7" (place-id), or for a
                             // station of the harmonic database its number (station-id)
    std::string name;        // as shown
    std::string area;        // its list; a database station's time zone
    std::string region;      // empty for a database station
    int latitude_ddmm;       // north positive
    int longitude_ddmm;      // west positive
    const char* kind;        // "place" or "station"
    std::string folded;      // the name in lower case, for matching
    size_t first_part;       // bytes of the name before its first comma (all when none)
    std::string sound_name;  // the name up to there, for the sound code
};

// A site's name and its matching fields: `folded`, `first_part`, `sound_name`.
void set_search_name(SearchSite& site, std::string name);

// Every place and coastal station of the place database, then every tide
// station of the harmonic database, in table order (built on first use).
const std::vector<SearchSite>& database_search_sites();

// The sites `typed` means, best first, at most `most`. Case is ignored; an
// empty text finds nothing.
std::vector<const SearchSite*> search_sites(const std::vector<SearchSite>& sites, const std::string& typed,
                                            size_t most);

// The results as a JSON array of objects (id, name, area, region, latitude,
// longitude, kind), with a newline at its end.
std::string search_results_json(const std::vector<const SearchSite*>& found);
