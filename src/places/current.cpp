#include "places/current.h"

#include "places/tables.h"
#include "shell/app_state.h"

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

int place_list_length(int region_index, int area_index) {
    const PlaceDatabase& db = place_database;
    switch (place_list_kind(region_index, area_index)) {
    case kCoastalList: return db.coastal_areas[area_index].place_count;
    case kSpecialList: return app.special_count;
    case kRegularList: break;
    }
    return db.regions[region_index].areas[area_index].place_count;
}

const char* place_list_entry(int region_index, int area_index, int place_index) {
    const PlaceDatabase& db = place_database;
    switch (place_list_kind(region_index, area_index)) {
    case kCoastalList: return db.coastal_areas[area_index].places[place_index].name;
    case kSpecialList: return app.special_places[place_index].name;
    case kRegularList: break;
    }
    return db.regions[region_index].areas[area_index].places[place_index].name;
}

void make_selection_valid() {
    const PlaceDatabase& db = place_database;
    const int r_count = db.region_count;
    if (app.area_index < 0) app.area_index = 0;
    if (app.region_index < 0 || app.region_index > r_count) app.region_index = 0;
    if (app.region_index == r_count && db.coastal_area_count == 0) app.region_index = 0;
    if (app.area_index > area_list_length(app.region_index)) app.area_index = 0;

    const int length = place_list_length(app.region_index, app.area_index);
    if (app.place_index < 0 || app.place_index >= length) app.place_index = 0;
    auto selectable = [&](int i) {
        const char c = place_list_entry(app.region_index, app.area_index, i)[0];
        return c != '#' && c != '-';
    };
    if (length == 0) {
        app.area_index = 0;
        app.place_index = 0;
        return;
    }
    for (int step = 0; step < length; ++step) {
        const int i = (app.place_index + step) % length;
        if (selectable(i)) {
            app.place_index = static_cast<int16_t>(i);
            return;
        }
    }
    app.area_index = 0;
    app.place_index = 0;
}

void select_current_place() {
    const PlaceDatabase& db = place_database;
    const int r = app.region_index, a = app.area_index, p = app.place_index;
    switch (place_list_kind(r, a)) {
    case kCoastalList: {
        const CoastalAreaEntry& area = db.coastal_areas[a];
        const CoastalPlaceEntry& station = area.places[p];
        app.place_name = station.name;
        app.list_name = area.name;
        app.latitude = station.latitude;
        app.longitude = station.longitude;
        app.tide_time_offset = station.tide_time_offset;
        app.tide_height_ratio = station.tide_height_ratio;
        app.time_zone = area.time_zone;
        app.tide_table = area.table;
        return;
    }
    case kSpecialList: {
        const Place& place = app.special_places[p];
        app.place_name = place.name;
        app.list_name = special_list_name;
        app.latitude = place.latitude;
        app.longitude = place.longitude;
        app.time_zone = place.time_zone;
        return;
    }
    case kRegularList: break;
    }
    const AreaEntry& area = db.regions[r].areas[a];
    const PlaceEntry& place = area.places[p];
    app.place_name = place.name;
    app.list_name = area.name;
    app.latitude = place.latitude;
    app.longitude = place.longitude;
    app.time_zone = area.time_zone;
}

const std::vector<PlaceRef>& database_places() {
    static std::vector<PlaceRef> places;
    if (!places.empty()) return places;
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

void select_database_place(const PlaceRef& place) {
    app.region_index = place.region_index;
    app.area_index = place.area_index;
    app.place_index = place.place_index;
    select_current_place();
}
