#pragma once
// The towns of the world (GeoNames' populated places of 1,000 people or more)
// and the US ZIP codes, generated at build time by generators/gen_towns.cpp
// into <build>/generated/town_data.cpp. Texts are offsets into one of two
// character arrays, so the tables need no relocation when a program starts.
#include <cstdint>
#include <string>

#include "places/name_key.h"
#include "predict/records.h"

struct TownEntry {
    int32_t geoname_id;      // GeoNames' id, stable between its releases
    int32_t latitude_e5;     // degrees x 100000, north positive
    int32_t longitude_e5;    // degrees x 100000, east positive
    uint32_t population;
    uint32_t name;           // in town_text: the name as GeoNames spells it (UTF-8)
    uint32_t key;            // in town_keys: its name_key
    uint16_t zone;           // in town_zone_names: its IANA zone, from its position
    uint16_t region;         // in town_regions
    uint8_t slug_has_id;     // 1: another, larger town has the same slug, so this one's ends in its id
};

// A first-level region of a country (a state, a province), as GeoNames codes it.
struct TownRegion {
    uint16_t country;        // in town_countries
    uint32_t code;           // in town_text: GeoNames' code ("PA", "08")
    uint32_t name;           // in town_text: "Pennsylvania"; "" where GeoNames has none
    uint32_t key;            // in town_text: the name's key
};

struct TownCountry {
    char code[3];            // ISO 3166 alpha-2 ("US")
    uint32_t name;           // in town_text: the zone database's name of it ("United States")
};

// A name of a region or a country ("pennsylvania", "pa", "ont", "usa"), sorted by key.
struct PlaceQualifier {
    uint32_t key;            // in town_text
    int16_t region;          // in town_regions, or -1 for a country
    int16_t country;         // in town_countries
};

struct ZipEntry {
    uint32_t zip;            // the five digits as a number
    int32_t latitude_e5;     // degrees x 100000, north positive
    int32_t longitude_e5;    // east positive
    uint32_t city;           // in town_text
    uint16_t zone;           // in town_zone_names
    uint16_t region;         // in town_regions
};

extern const char town_text[];
extern const char town_keys[];
extern const TownEntry towns[];
extern const int town_count;
extern const uint32_t towns_by_key[];         // town indexes in the order of their keys
extern const uint32_t town_word_starts[];     // in town_keys: each word but a key's first, in the order of the text from there
extern const int town_word_start_count;
extern const TownRegion town_regions[];
extern const int town_region_count;
extern const TownCountry town_countries[];
extern const int town_country_count;
extern const PlaceQualifier place_qualifiers[];
extern const int place_qualifier_count;
extern const char* const town_zone_names[];
extern const int town_zone_count;
extern const ZipEntry zip_codes[];            // in the order of their numbers
extern const int zip_code_count;
extern const NameFold name_folds[];
extern const int name_fold_count;
extern const char town_data_source[];         // what the tables were made from

// The key of a text with the compiled folds (name_key.h).
std::string text_key(std::string_view text, bool long_forms = true);

inline const char* town_name(int index) { return town_text + towns[index].name; }
inline const char* town_key(int index) { return town_keys + towns[index].key; }
inline const TownRegion& town_region(int index) { return town_regions[towns[index].region]; }
// "Pennsylvania"; "" when GeoNames names no region.
inline const char* region_name(const TownRegion& r) { return town_text + r.name; }
inline const char* region_country(const TownRegion& r) { return town_countries[r.country].code; }
// The town's slug (name_key.h: town_slug).
std::string town_slug_of(int index);
// The town whose slug is `slug`, or -1.
int town_with_slug(const std::string& slug);
// The town of GeoNames id `id`, or -1.
int town_with_id(int32_t id);
// The ZIP code's index, or -1.
int zip_index(uint32_t zip);
// "17601".
std::string zip_text(int index);

// The town's name as a chart title shows it: CP437 (stations.h: cp437_text),
// cut to `room` characters.
std::string town_title(int index, size_t room);

// The site of a town or a ZIP code: its position to the nearest minute (DDMM),
// its IANA zone (the standard-time hours of the year's middle in
// time_zone_hours), no tide. False when the machine's zone database lacks the zone.
bool town_site(int index, int year, Site& site);
bool zip_site(int index, int year, Site& site);
