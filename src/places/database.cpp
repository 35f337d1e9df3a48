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

bool is_inside_state(int16_t latitude_ddmm, int16_t longitude_ddmm) {
    return latitude_ddmm >= kStateBounds.lat_min_ddmm && latitude_ddmm <= kStateBounds.lat_max_ddmm &&
           longitude_ddmm >= kStateBounds.lon_min_ddmm && longitude_ddmm <= kStateBounds.lon_max_ddmm;
}
