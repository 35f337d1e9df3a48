// Finding the database's tide stations by name and by position, and their sites.
#include "places/stations.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "pc/calendar.h"
#include "pc/cp437.h"
#include "pc/zone.h"
#include "places/current.h"

namespace {

constexpr double kEarthRadiusKm = 6371.0088;   // mean radius
constexpr double kRadian = 3.14159265358979323846 / 180.0;

double ddmm_degrees(int ddmm) {
    const int d = ddmm / 100;
    return d + (ddmm - d * 100) / 60.0;
}

}  // namespace

int station_by_id(const std::string& id) {
    const TideStationEntry* end = tide_stations + tide_station_count;
    const TideStationEntry* at = std::lower_bound(
        tide_stations, end, id, [](const TideStationEntry& s, const std::string& key) { return s.id < key; });
    return at != end && at->id == id ? static_cast<int>(at - tide_stations) : -1;
}

int station_by_legacy_id(long id) {
    if (id < 1 || id > legacy_station_id_count) return -2;
    // The list is every id from 1 in order.
    return legacy_station_ids[id - 1].index;
}

bool station_site(int index, int year, Site& site) {
    const TideStationEntry& s = tide_stations[index];
    if (!zone_site(s.latitude_ddmm, s.longitude_ddmm, s.zone, year, site)) return false;
    site.station_tide = &s.tide;
    return true;
}

double station_distance_km(int index, int latitude_ddmm, int longitude_ddmm) {
    const TideStationEntry& s = tide_stations[index];
    const double lat1 = ddmm_degrees(latitude_ddmm) * kRadian, lon1 = -ddmm_degrees(longitude_ddmm) * kRadian;
    const double lat2 = s.latitude_deg * kRadian, lon2 = s.longitude_deg * kRadian;
    const double a = std::pow(std::sin((lat2 - lat1) / 2), 2) +
                     std::cos(lat1) * std::cos(lat2) * std::pow(std::sin((lon2 - lon1) / 2), 2);
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

int nearest_station(int latitude_ddmm, int longitude_ddmm) {
    int best = 0;
    double best_km = station_distance_km(0, latitude_ddmm, longitude_ddmm);
    for (int i = 1; i < tide_station_count; ++i) {
        const double km = station_distance_km(i, latitude_ddmm, longitude_ddmm);
        if (km < best_km) {
            best = i;
            best_km = km;
        }
    }
    return best;
}

int nearest_station_within(int latitude_ddmm, int longitude_ddmm, double reach_km) {
    const int nearest = nearest_station(latitude_ddmm, longitude_ddmm);
    return station_distance_km(nearest, latitude_ddmm, longitude_ddmm) <= reach_km ? nearest : -1;
}

std::string cp437_text(const char* utf8) {
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        uint32_t cp = *p;
        int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        if (extra) cp &= 0x3Fu >> extra;
        ++p;
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) cp = (cp << 6) | (*p & 0x3Fu);
        const int ch = cp < 0x80 ? static_cast<int>(cp) : unicode_to_cp437(cp);
        out += ch < 0 || extra > 0 ? '?' : static_cast<char>(ch);
    }
    return out;
}

std::string station_place_name(int index) {
    const TideStationEntry& s = tide_stations[index];
    return s.region[0] == '\0' ? std::string(s.name) : std::string(s.name) + ", " + s.region;
}

std::string station_title(int index, size_t room) {
    std::string name = cp437_text(station_place_name(index).c_str());
    for (size_t cut; name.size() > room && (cut = name.rfind(", ")) != std::string::npos && cut > 0;)
        name.resize(cut);
    if (name.size() > room) name.resize(room);
    return name;
}
