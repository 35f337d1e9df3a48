#pragma once
// The one name search over every place the programs know: the database's
// places and coastal stations, the tide database's stations, the
// towns of the world and the US ZIP codes. It reads a name the way people
// write one ("Lancaster PA", "Lancaster, Pennsylvania", "st college",
// "Zurich", "17601"): texts are compared as name keys (name_key.h), a region
// or country after the name narrows, and the found are ranked exact, then
// beginning, then part, then sounding alike, the larger town first among
// equals. A Pennsylvania town of the database is found as the database's
// place. Tables are built on first use; everything here is safe on any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class NameKind : uint8_t {
    place,             // a place of the database: index into database_places()
    coastal_station,   // a coastal station of the database: index into database_places()
    station,           // a station of the tide database: index into tide_stations
    town,              // index into towns
    zip,               // index into zip_codes
};

// Which kinds a search looks at: bits of 1 << NameKind.
constexpr unsigned kind_bit(NameKind k) { return 1u << static_cast<unsigned>(k); }
constexpr unsigned kEveryKind = 0x1Fu;

struct NamedPlace {
    NameKind kind;
    int index;
    bool operator==(const NamedPlace&) const = default;
};

enum class MatchClass : uint8_t { exact, prefix, part, sound };

struct FoundName {
    NamedPlace place;
    MatchClass match;
    uint32_t population;   // a database place: that of its town; 0 where none is known
};

struct LookupAnswer {
    std::vector<FoundName> found;   // best first
    // When the text after the first comma names no region, country or area
    // and the whole text names nothing: that text, trimmed; else empty.
    std::string unknown_qualifier;
};

// The places `typed` names, best first, at most `most`, of the kinds in
// `kinds`. An empty text (or one of only punctuation) finds nothing.
LookupAnswer look_up_names(std::string_view typed, unsigned kinds = kEveryKind, size_t most = 10);

// Every name of the kinds in `kinds` whose key is the key of `text` (read as
// a whole, no qualifier), in table order (kind, then index): the candidates
// of any rule that compares names as spelled, since names that differ only in
// case, accents, punctuation or St/Saint have one key. Empty for a text
// without letters or digits.
std::vector<NamedPlace> names_keyed(std::string_view text, unsigned kinds);

// Builds the search's tables now, which are else built on the first search
// (a server before its threads start).
void build_lookup_tables();

// What the front ends show of a found place.
struct PlaceSummary {
    const char* kind;          // "place", "station", "town" or "zip"
    std::string id;            // place: "R,A,P"; station: its number; town: its slug; zip: the code
    std::string name;          // as shown (UTF-8)
    std::string area;          // a database place's list (its area, the coastal area); else ""
    std::string region;        // the state or province ("Pennsylvania"); "" where unknown
    std::string country;       // ISO code ("US"); "" where unknown
    std::string zone;          // IANA zone; "" for the database's places (the PC clock's rule)
    uint32_t population;       // 0 where unknown
    double latitude_deg;       // north positive
    double longitude_deg;      // east positive
};

PlaceSummary summarize(const NamedPlace& place);

// The town whose site the database place's (kind place) name and position
// stand for, or -1: a town of Pennsylvania of the same key within 5 km.
int town_of_database_place(int database_index);
// The database place (an index into database_places()) that stands for the
// town, or -1.
int database_place_of_town(int town);
