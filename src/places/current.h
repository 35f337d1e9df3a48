#pragma once
// The selection triple of AppState (region_index, area_index, place_index):
// which list it names, the lists' entries, and the current place it selects.
#include <cstdint>
#include <vector>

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

// Returns the number of entries of the place list that region and area name.
int place_list_length(int region_index, int area_index);

// Returns the stored name of entry place_index of that list (markers kept).
const char* place_list_entry(int region_index, int area_index, int place_index);

// Corrects app's triple so that it names a selectable entry: out-of-range
// indexes become 0 and a heading or separator moves forward to the next
// place (the rules the profile reader applies).
void make_selection_valid();

// Sets app's current place (name, list name, coordinates, zone, and for a
// coastal station the tide fields) from its triple, which must be valid.
void select_current_place();

// A place of the database by its triple.
struct PlaceRef {
    int16_t region_index;
    int16_t area_index;
    int16_t place_index;
};

// Returns every place of the database in table order: every place of every
// area of every region, then every coastal station; headings left out.
const std::vector<PlaceRef>& database_places();

// Sets app's triple to the place and selects it as the current place.
void select_database_place(const PlaceRef& place);
