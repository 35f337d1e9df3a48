// The whole place database: the state, its box, the generated regions and the
// coastal list.
#include "places/tables.h"

namespace {
constexpr StateBounds kStateBounds = {3900, 4300, 7400, 8100};
}

// Initialised before main (the counts live in other files); the box check
// below needs nothing of it.
const PlaceDatabase place_database = {
    "Pennsylvania", kStateBounds, region_count, regions, coastal_area_count, coastal_areas,
};

bool is_inside_state(int16_t latitude, int16_t longitude) {
    return latitude >= kStateBounds.lat_min && latitude <= kStateBounds.lat_max &&
           longitude >= kStateBounds.lon_min && longitude <= kStateBounds.lon_max;
}
