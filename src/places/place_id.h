#pragma once
// Which place a question is about: one value for every kind of place, the
// way the batch tool, the web and the menus name it.
#include <cstdint>
#include <string>
#include <variant>

#include "places/current.h"

// A populated place of the database's regions, by its triple.
struct DatabasePlace {
    int16_t region_index, area_index, place_index;
    bool operator==(const DatabasePlace&) const = default;
};

// A station of the coastal list, by its area and its entry there.
struct CoastalStation {
    int16_t area_index, place_index;
    bool operator==(const CoastalStation&) const = default;
};

// A tide station of the tide database (places/stations.h), by its index.
struct HarmonicStation {
    int16_t index;
    bool operator==(const HarmonicStation&) const = default;
};

// A position and its clock: whole hours west of standard time, or an IANA
// zone (pc/zone.h; 0 for none) whose clock and daylight rule it keeps.
struct Position {
    int16_t latitude_ddmm;    // north positive
    int16_t longitude_ddmm;   // west positive
    int16_t zone_hours;       // west, standard time
    int16_t tz_zone = 0;
    bool operator==(const Position&) const = default;
};

// A town of the world (places/towns.h), by its index.
struct TownPlace {
    int32_t index;
    bool operator==(const TownPlace&) const = default;
};

// A US ZIP code (places/towns.h), by its index.
struct ZipPlace {
    int32_t index;
    bool operator==(const ZipPlace&) const = default;
};

using PlaceId = std::variant<DatabasePlace, CoastalStation, HarmonicStation, Position, TownPlace, ZipPlace>;

// The PlaceId of a place the name search found (places/lookup.h).
struct NamedPlace;
PlaceId named_place_id(const NamedPlace& found);

// The PlaceId of a database entry's triple (a coastal station's region index
// is the region count).
PlaceId listed_place_id(const PlaceRef& ref);
// The triple of a database place or a coastal station; false for other kinds.
bool listed_place_ref(const PlaceId& id, PlaceRef& ref);

// What a place is, from its id:
// Its record in a year: its names and its site (a database station's or a
// position's IANA zone with the year's standard time). False when the
// machine's zone database lacks that zone.
bool place_record(const PlaceId& id, int year, PlaceRecord& record);
// The name the place is shown by in a chart's title (CP437, at most 31
// characters): the stored name's display form, a database station's name
// shortened, a town's name, a ZIP code and its city, or a position's
// coordinates (40°16' N, 76°53' W).
void place_title(const PlaceRecord& record, char (&out)[32]);
// The text the programs name the place by: "R,A,P" (as the place list and
// the search give it), a database station's id, a town's slug, a ZIP code, or
// "LAT,LON,ZONE" (and ",tz" with its zone's number) for a position.
std::string place_id_text(const PlaceId& id);
