// The towns' and ZIP codes' names, slugs and sites.
#include "places/towns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "places/current.h"
#include "places/stations.h"

namespace {

// Degrees x 100000 to DDMM to the nearest minute, the sign kept.
int16_t ddmm_of_e5(int32_t e5) {
    const long minutes = std::lround(std::fabs(e5 / 1e5) * 60.0);
    const long ddmm = minutes / 60 * 100 + minutes % 60;
    return static_cast<int16_t>(e5 < 0 ? -ddmm : ddmm);
}

bool site_at(int32_t latitude_e5, int32_t longitude_e5, uint16_t zone_index, int year, Site& site) {
    return zone_site(ddmm_of_e5(latitude_e5), static_cast<int16_t>(-ddmm_of_e5(longitude_e5)), town_zone_names[zone_index], year, site);
}

// The range of towns_by_key whose keys are `key` exactly.
std::pair<const uint32_t*, const uint32_t*> towns_keyed(const char* key) {
    const uint32_t* end = towns_by_key + town_count;
    const auto less = [](uint32_t t, const char* k) { return std::strcmp(town_key(static_cast<int>(t)), k) < 0; };
    const uint32_t* lo = std::lower_bound(towns_by_key, end, key, less);
    const uint32_t* hi = lo;
    while (hi != end && std::strcmp(town_key(static_cast<int>(*hi)), key) == 0) ++hi;
    return {lo, hi};
}

}  // namespace

std::string text_key(std::string_view text, bool long_forms) {
    return name_key(text, name_folds, static_cast<size_t>(name_fold_count), long_forms);
}

std::string town_slug_of(int index) {
    const TownEntry& t = towns[index];
    const TownRegion& r = town_regions[t.region];
    return town_slug(town_key(index), town_text + r.key, region_country(r), t.slug_has_id ? t.geoname_id : 0);
}

int town_with_slug(const std::string& slug) {
    std::string words = slug;
    std::replace(words.begin(), words.end(), '-', ' ');
    // The key is the slug up to one of its dashes.
    for (size_t at = words.find(' '); at != std::string::npos; at = words.find(' ', at + 1)) {
        const auto [lo, hi] = towns_keyed(words.substr(0, at).c_str());
        for (const uint32_t* t = lo; t != hi; ++t)
            if (town_slug_of(static_cast<int>(*t)) == slug) return static_cast<int>(*t);
    }
    return -1;
}

int town_with_id(int32_t id) {
    const TownEntry* end = towns + town_count;
    const TownEntry* t = std::lower_bound(towns, end, id, [](const TownEntry& a, int32_t b) { return a.geoname_id < b; });
    return t != end && t->geoname_id == id ? static_cast<int>(t - towns) : -1;
}

int zip_index(uint32_t zip) {
    const ZipEntry* end = zip_codes + zip_code_count;
    const ZipEntry* z = std::lower_bound(zip_codes, end, zip, [](const ZipEntry& a, uint32_t b) { return a.zip < b; });
    return z != end && z->zip == zip ? static_cast<int>(z - zip_codes) : -1;
}

std::string town_title(int index, size_t room) {
    std::string title = cp437_text(town_name(index));
    if (title.size() > room) title.resize(room);
    return title;
}

std::string zip_text(int index) {
    char text[8];
    std::snprintf(text, sizeof text, "%05u", zip_codes[index].zip);
    return text;
}

bool town_site(int index, int year, Site& site) {
    const TownEntry& t = towns[index];
    return site_at(t.latitude_e5, t.longitude_e5, t.zone, year, site);
}

bool zip_site(int index, int year, Site& site) {
    const ZipEntry& z = zip_codes[index];
    return site_at(z.latitude_e5, z.longitude_e5, z.zone, year, site);
}
