#pragma once
// The selection triple of AppState (region_index, area_index, place_index):
// which list it names, the lists' entries, and the current place it selects.
#include <cstdint>
#include <vector>

#include "places/types.h"
#include "predict/records.h"

constexpr int kMaxSpecialPlaces = 21;

// One place as the menus, the status lines, the answers and the prediction
// see it: its names and its site (for a tide station with the station's
// table, offset and ratio; for any other place none, 0 and 100).
struct PlaceRecord {
    const char* name;          // as stored (a sub-entry keeps its leading dot); null for a position
    const char* list_name;     // its area, or the special-places list; null for a position or a database station
    Site site;
    int station_id = 0;        // a station of the tide database: its index + 1 (places/stations.h); else 0
    int town = -1;             // a town of the world: its index (places/towns.h); else -1
    int zip = -1;              // a US ZIP code: the code (17601; name: its city, list_name: its state); else -1
};

// The place part of the program's selections: the triple, the current place
// it resolves to, and the user's special places.
struct PlaceState {
    int16_t region_index;
    int16_t area_index;
    int16_t place_index;
    PlaceRecord current;       // its name refers into the tables or special_places
    Place special_places[kMaxSpecialPlaces];
    int16_t special_count;
};

// The three kinds of place list a triple can name.
enum PlaceListKind {
    kRegularList,   // places of area area_index of region region_index
    kCoastalList,   // stations of coastal area area_index (region_index = region count)
    kSpecialList,   // the user's special places
};

// Name of the special-places list as the status lines show it.
extern const char* const special_list_name;

// Returns the kind of place list the region and area indexes name.
PlaceListKind place_list_kind(int region_index, int area_index);

// Returns the number of areas of a region, or of coastal areas for the
// coastal item (region_index = region count); the special item not counted.
int area_list_length(int region_index);

// Returns the name of area area_index of the region's area list (a coastal
// area's name for the coastal item); "'Special' Places" for the special item.
const char* area_list_entry(int region_index, int area_index);

// Returns the number of entries of the place list that region and area name
// (the special list's from `state`).
int place_list_length(const PlaceState& state, int region_index, int area_index);

// Returns the stored name of entry place_index of that list (markers kept).
const char* place_list_entry(const PlaceState& state, int region_index, int area_index,
                             int place_index);

// Corrects the triple so that it names a selectable entry: out-of-range
// indexes become 0 and a heading or separator moves forward to the next
// place (the rules the profile reader applies).
void make_selection_valid(PlaceState& state);

// Makes the place the triple names, which must be valid, the current place:
// a new record, nothing of the previous place kept.
void select_current_place(PlaceState& state);

// A place of the database by its triple.
struct PlaceRef {
    int16_t region_index;
    int16_t area_index;
    int16_t place_index;
};

// The site of a place without a tide station: its coordinates and zone.
Site inland_site(int16_t latitude_ddmm, int16_t longitude_ddmm, int16_t time_zone_hours);
// A site without a tide at a position in the IANA zone `zone` (the
// standard-time hours of the year's middle in time_zone_hours); false when
// the machine's zone database doesn't hold it.
bool zone_site(int16_t latitude_ddmm, int16_t longitude_ddmm, const char* zone, int year, Site& site);

// The record of a database place (a regular or coastal list entry).
PlaceRecord place_record(const PlaceRef& place);
// The record of a special place (its name refers into `place`).
PlaceRecord special_place_record(const Place& place);
// True when the triple names a coastal station.
bool is_coastal(const PlaceRef& place);

// Returns every place of the database in table order: every place of every
// area of every region, then every coastal station; headings left out.
const std::vector<PlaceRef>& database_places();

// Sets the triple to the database place and selects it as the current place.
void select_database_place(PlaceState& state, const PlaceRef& place);
