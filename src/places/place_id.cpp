#include "places/place_id.h"

#include <cmath>
#include <cstdio>

#include "pc/calendar.h"
#include "pc/clock.h"
#include "places/place_names.h"
#include "places/stations.h"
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

bool place_record(const PlaceId& id, int year, PlaceRecord& record) {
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

void place_title(const PlaceRecord& record, char (&out)[32]) {
    if (record.station_id > 0) {
        std::snprintf(out, sizeof out, "%s", station_title(record.station_id - 1, sizeof out - 1).c_str());
        return;
    }
    if (record.name) {
        std::snprintf(out, sizeof out, "%s", display_name(record.name).text);
        return;
    }
    const int lat = record.site.latitude_ddmm, lon = record.site.longitude_ddmm;
    std::snprintf(out, sizeof out, "%d\xF8%02d' %c, %d\xF8%02d' %c", (lat < 0 ? -lat : lat) / 100,
                  (lat < 0 ? -lat : lat) % 100, lat < 0 ? 'S' : 'N', (lon < 0 ? -lon : lon) / 100,
                  (lon < 0 ? -lon : lon) % 100, lon < 0 ? 'E' : 'W');
}

std::string place_id_text(const PlaceId& id) {
    if (const auto* s = std::get_if<HarmonicStation>(&id)) return tide_stations[s->index].id;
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
