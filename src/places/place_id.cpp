#include "places/place_id.h"

#include "places/lookup.h"
#include "places/tables.h"

PlaceId named_place_id(const NamedPlace& found) {
    switch (found.kind) {
        case NameKind::place:
        case NameKind::coastal_station: return listed_place_id(database_places()[static_cast<size_t>(found.index)]);
        case NameKind::station: return HarmonicStation{static_cast<int16_t>(found.index)};
        case NameKind::town: return TownPlace{found.index};
        case NameKind::zip: return ZipPlace{found.index};
    }
    return TownPlace{found.index};
}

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
