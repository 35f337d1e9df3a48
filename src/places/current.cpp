#include "places/current.h"

#include <cmath>

#include "pc/calendar.h"
#include "pc/zone.h"
#include "places/tables.h"

const char* const special_list_name = "'Special' Places";

PlaceListKind place_list_kind(int region_index, int area_index) {
    const PlaceDatabase& db = place_database;
    if (region_index == db.region_count)
        return area_index == db.coastal_area_count ? kSpecialList : kCoastalList;
    if (area_index == db.regions[region_index].area_count) return kSpecialList;
    return kRegularList;
}

int area_list_length(int region_index) {
    const PlaceDatabase& db = place_database;
    if (region_index == db.region_count) return db.coastal_area_count;
    return db.regions[region_index].area_count;
}

const char* area_list_entry(int region_index, int area_index) {
    const PlaceDatabase& db = place_database;
    if (area_index == area_list_length(region_index)) return special_list_name;
    if (region_index == db.region_count) return db.coastal_areas[area_index].name;
    return db.regions[region_index].areas[area_index].name;
}

int place_list_length(const PlaceState& state, int region_index, int area_index) {
    const PlaceDatabase& db = place_database;
    switch (place_list_kind(region_index, area_index)) {
    case kCoastalList: return db.coastal_areas[area_index].place_count;
    case kSpecialList: return state.special_count;
    case kRegularList: break;
    }
    return db.regions[region_index].areas[area_index].place_count;
}

const char* place_list_entry(const PlaceState& state, int region_index, int area_index,
                             int place_index) {
    const PlaceDatabase& db = place_database;
    switch (place_list_kind(region_index, area_index)) {
    case kCoastalList: return db.coastal_areas[area_index].places[place_index].name;
    case kSpecialList: return state.special_places[place_index].name;
    case kRegularList: break;
    }
    return db.regions[region_index].areas[area_index].places[place_index].name;
}

void make_selection_valid(PlaceState& state) {
    const PlaceDatabase& db = place_database;
    const int r_count = db.region_count;
    if (state.area_index < 0) state.area_index = 0;
    if (state.region_index < 0 || state.region_index > r_count) state.region_index = 0;
    if (state.region_index == r_count && db.coastal_area_count == 0) state.region_index = 0;
    if (state.area_index > area_list_length(state.region_index)) state.area_index = 0;

    const int length = place_list_length(state, state.region_index, state.area_index);
    if (state.place_index < 0 || state.place_index >= length) state.place_index = 0;
    auto selectable = [&](int i) {
        const char c = place_list_entry(state, state.region_index, state.area_index, i)[0];
        return c != '#' && c != '-';
    };
    if (length == 0) {
        state.area_index = 0;
        state.place_index = 0;
        return;
    }
    for (int step = 0; step < length; ++step) {
        const int i = (state.place_index + step) % length;
        if (selectable(i)) {
            state.place_index = static_cast<int16_t>(i);
            return;
        }
    }
    state.area_index = 0;
    state.place_index = 0;
}

bool is_coastal(const PlaceRef& place) {
    return place.region_index == place_database.region_count;
}

bool zone_site(int16_t latitude_ddmm, int16_t longitude_ddmm, const char* zone_name, int year, Site& site) {
    const int16_t zone = zone_find(zone_name);
    if (zone < 0) return false;
    // Standard time of the year's middle, in whole hours west.
    const int64_t mid_year = int64_t{86400} * days_since_1970(year, 6, 1);
    site = {};
    site.latitude_ddmm = latitude_ddmm;
    site.longitude_ddmm = longitude_ddmm;
    site.time_zone_hours = static_cast<int16_t>(std::lround(clock_std_offset_seconds(site_clock_rule(zone, year), mid_year) / 3600.0));
    site.tide_table = nullptr;
    site.tide_time_offset_hmm = 0;
    site.tide_height_ratio_percent = 100;
    site.zone = zone;
    return true;
}

Site inland_site(int16_t latitude_ddmm, int16_t longitude_ddmm, int16_t time_zone_hours) {
    return {latitude_ddmm, longitude_ddmm, time_zone_hours, nullptr, 0, 100};
}

PlaceRecord place_record(const PlaceRef& ref) {
    const PlaceDatabase& db = place_database;
    if (is_coastal(ref)) {
        const CoastalAreaEntry& area = db.coastal_areas[ref.area_index];
        const CoastalPlaceEntry& station = area.places[ref.place_index];
        Site site = inland_site(station.latitude_ddmm, station.longitude_ddmm, area.time_zone_hours);
        site.tide_table = area.table;
        site.tide_time_offset_hmm = station.tide_time_offset_hmm;
        site.tide_height_ratio_percent = station.tide_height_ratio_percent;
        return {station.name, area.name, site};
    }
    const AreaEntry& area = db.regions[ref.region_index].areas[ref.area_index];
    const PlaceEntry& place = area.places[ref.place_index];
    return {place.name, area.name, inland_site(place.latitude_ddmm, place.longitude_ddmm, area.time_zone_hours)};
}

PlaceRecord special_place_record(const Place& place) {
    return {place.name, special_list_name,
            inland_site(place.latitude_ddmm, place.longitude_ddmm, place.time_zone_hours)};
}

void select_current_place(PlaceState& state) {
    if (place_list_kind(state.region_index, state.area_index) == kSpecialList)
        state.current = special_place_record(state.special_places[state.place_index]);
    else
        state.current = place_record({state.region_index, state.area_index, state.place_index});
}

namespace {

std::vector<PlaceRef> list_database_places() {
    std::vector<PlaceRef> places;
    const PlaceDatabase& db = place_database;
    for (int r = 0; r < db.region_count; ++r)
        for (int a = 0; a < db.regions[r].area_count; ++a)
            for (int p = 0; p < db.regions[r].areas[a].place_count; ++p)
                if (db.regions[r].areas[a].places[p].name[0] != '#')
                    places.push_back({static_cast<int16_t>(r), static_cast<int16_t>(a), static_cast<int16_t>(p)});
    for (int a = 0; a < db.coastal_area_count; ++a)
        for (int p = 0; p < db.coastal_areas[a].place_count; ++p)
            if (db.coastal_areas[a].places[p].name[0] != '#')
                places.push_back({db.region_count, static_cast<int16_t>(a), static_cast<int16_t>(p)});
    return places;
}

}  // namespace

const std::vector<PlaceRef>& database_places() {
    static const std::vector<PlaceRef> places = list_database_places();   // made once, on any thread
    return places;
}

void select_database_place(PlaceState& state, const PlaceRef& place) {
    state.region_index = place.region_index;
    state.area_index = place.area_index;
    state.place_index = place.place_index;
    select_current_place(state);
}
