#include "places/place_id.h"

#include "places/tables.h"

PlaceId listed_place_id(const PlaceRef& ref) {
    if (is_coastal(ref)) return CoastalStation{ref.area_index, ref.place_index};
    return DatabasePlace{ref.region_index, ref.area_index, ref.place_index};
}

bool listed_place_ref(const PlaceId& id, PlaceRef& ref) {
    if (const auto* p = std::get_if<DatabasePlace>(&id)) {
        ref = {p->region_index, p->area_index, p->place_index};
        return true;
    }
    if (const auto* s = std::get_if<CoastalStation>(&id)) {
        ref = {place_database.region_count, s->area_index, s->place_index};
        return true;
    }
    return false;
}
