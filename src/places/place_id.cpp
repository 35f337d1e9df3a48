#include "places/place_id.h"

#include <cmath>

#include "pc/calendar.h"
#include "pc/clock.h"
#include "places/lookup.h"
#include "places/place_names.h"
#include "places/stations.h"
#include "places/tables.h"
#include "places/towns.h"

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

bool place_record(const PlaceId& id, int year, PlaceRecord& record) {
    if (const auto* w = std::get_if<TownPlace>(&id)) {
        record = {town_name(w->index), region_name(town_region(w->index)), {}};
        record.town = w->index;
        return town_site(w->index, year, record.site);
    }
    if (const auto* z = std::get_if<ZipPlace>(&id)) {
        const ZipEntry& e = zip_codes[z->index];
        record = {town_text + e.city, region_name(town_regions[e.region]), {}};
        record.zip = static_cast<int>(e.zip);
        return zip_site(z->index, year, record.site);
    }
    if (const auto* s = std::get_if<HarmonicStation>(&id)) {
        record = {tide_stations[s->index].name, nullptr, {}, s->index + 1};
        return station_site(s->index, year, record.site);
    }
    if (const auto* at = std::get_if<Position>(&id)) {
        record = {nullptr, nullptr, inland_site(at->latitude_ddmm, at->longitude_ddmm, at->zone_hours)};
        if (at->tz_zone != 0) {
            // The zone's standard time in the middle of the year, in whole hours west.
            const int64_t mid_year = int64_t{86400} * days_since_1970(year, 6, 1);
            record.site.zone = at->tz_zone;
            record.site.time_zone_hours = static_cast<int16_t>(
                std::lround(clock_std_offset_seconds(site_clock_rule(at->tz_zone, year), mid_year) / 3600.0));
        }
        return true;
    }
    PlaceRef ref{};
    listed_place_ref(id, ref);
    record = place_record(ref);
    return true;
}

std::string place_id_text(const PlaceId& id) {
    if (const auto* s = std::get_if<HarmonicStation>(&id)) return tide_stations[s->index].id;
    if (const auto* w = std::get_if<TownPlace>(&id)) return town_slug_of(w->index);
    if (const auto* z = std::get_if<ZipPlace>(&id)) return zip_text(z->index);
    if (const auto* at = std::get_if<Position>(&id)) {
        std::string text = std::to_string(at->latitude_ddmm) + "," + std::to_string(at->longitude_ddmm) + "," +
                           std::to_string(at->zone_hours);
        return at->tz_zone != 0 ? text + ",tz" + std::to_string(at->tz_zone) : text;
    }
    PlaceRef ref{};
    listed_place_ref(id, ref);
    return std::to_string(ref.region_index) + "," + std::to_string(ref.area_index) + "," +
           std::to_string(ref.place_index);
}
