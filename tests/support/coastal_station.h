#pragma once
// The site of a coastal station as choosing it from the menus gives it, for
// the tests of the folders that link places (or take it as a fixture).
#include <cstring>

#include "places/current.h"
#include "places/tables.h"

// The site of the coastal station named exactly `name`; a site without a
// tide table when there is none.
inline Site coastal_station_site(const char* name) {
    for (int16_t a = 0; a < coastal_area_count; ++a)
        for (int16_t k = 0; k < coastal_areas[a].place_count; ++k)
            if (std::strcmp(coastal_areas[a].places[k].name, name) == 0) return place_record({region_count, a, k}).site;
    return {};
}
