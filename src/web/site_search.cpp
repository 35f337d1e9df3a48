#include "web/site_search.h"

#include <algorithm>
#include <cctype>

#include "places/current.h"
#include "places/place_names.h"
#include "places/soundex.h"
#include "places/stations.h"
#include "places/tables.h"
#include "answers/json.h"

namespace {

std::string folded(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<SearchSite> build_database_sites() {
    std::vector<SearchSite> sites;
    for (const PlaceRef& p : database_places()) {
        const PlaceRecord r = place_record(p);
        SearchSite s;
        s.id = std::to_string(p.region_index) + "," + std::to_string(p.area_index) + "," +
               std::to_string(p.place_index);
        set_search_name(s, display_name(r.name).text);
        s.area = r.list_name;
        const bool station = is_coastal(p);
        s.region = station ? "Coastal Area" : regions[p.region_index].name;
        s.latitude_ddmm = r.site.latitude_ddmm;
        s.longitude_ddmm = r.site.longitude_ddmm;
        s.kind = station ? "station" : "place";
        sites.push_back(std::move(s));
    }
    for (int i = 0; i < tide_station_count; ++i) {
        const TideStationEntry& t = tide_stations[i];
        SearchSite s;
        s.id = t.id;
        set_search_name(s, station_place_name(i));
        s.area = t.zone;
        s.region = t.country;
        s.latitude_ddmm = t.latitude_ddmm;
        s.longitude_ddmm = t.longitude_ddmm;
        s.kind = "station";
        sites.push_back(std::move(s));
    }
    return sites;
}

}  // namespace

void set_search_name(SearchSite& site, std::string name) {
    site.first_part = std::min(name.find(','), name.size());
    site.folded = folded(name);
    site.sound_name = name.substr(0, site.first_part);
    site.name = std::move(name);
}

const std::vector<SearchSite>& database_search_sites() {
    static const std::vector<SearchSite> sites = build_database_sites();
    return sites;
}

std::vector<const SearchSite*> search_sites(const std::vector<SearchSite>& sites, const std::string& typed,
                                            size_t most) {
    std::vector<const SearchSite*> groups[3];   // exact, prefix, part of the name
    const std::string key = folded(typed);
    std::vector<const SearchSite*> found;
    if (key.empty() || most == 0) return found;
    for (const SearchSite& s : sites) {
        const size_t at = s.folded.find(key);
        if (at == std::string::npos) continue;
        const bool exact = s.folded.size() == key.size() || s.first_part == key.size();
        const int group = at > 0 ? 2 : exact ? 0 : 1;
        if (groups[group].size() < most) groups[group].push_back(&s);
        if (groups[0].size() >= most) break;
    }
    for (const auto& group : groups)
        for (const SearchSite* s : group)
            if (found.size() < most) found.push_back(s);
    if (found.size() >= most) return found;
    const SoundCode code = sound_code(typed.substr(0, typed.find(',')).c_str());
    for (const SearchSite& s : sites) {
        if (found.size() >= most) break;
        if (s.folded.find(key) == std::string::npos && sound_matches(s.sound_name.c_str(), code))
            found.push_back(&s);
    }
    return found;
}

std::string search_results_json(const std::vector<const SearchSite*>& found) {
    std::string out = "[";
    for (size_t i = 0; i < found.size(); ++i) {
        const SearchSite& s = *found[i];
        out += i > 0 ? ",\n  " : "\n  ";
        JsonObject(out)
            .text("id", s.id)
            .text("name", s.name)
            .text("area", s.area)
            .text("region", s.region)
            .integer("latitude", s.latitude_ddmm)
            .integer("longitude", s.longitude_ddmm)
            .text("kind", s.kind);
    }
    out += found.empty() ? "]\n" : "\n]\n";
    return out;
}
