#include "tools/station.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/zone.h"
#include "places/current.h"
#include "places/place_names.h"
#include "places/stations.h"
#include "places/tables.h"
#include "tools/job.h"
#include "tools/names.h"
#include "tools/output.h"

namespace {

constexpr double kKmPerMile = 1.609344;
// Most stations a refusal names.
constexpr size_t kMostNamed = 10;

bool wants_section(const PredictRequest& req, const char* name) {
    for (const std::string& s : req.sections)
        if (s == name) return true;
    return false;
}

std::string station_label(int index) {
    const TideStationEntry& s = tide_stations[index];
    std::string where = s.region;
    if (std::strcmp(s.country_code, "US") != 0) where += (where.empty() ? "" : ", ") + std::string(s.country);
    return "\"" + std::string(s.name) + "\" (" + (where.empty() ? "" : where + ", ") + "id " + s.id + ")";
}

// Up to kMostNamed labels, "; "-separated, with " ..." when there are more.
std::string station_labels(const std::vector<int>& found) {
    std::string text;
    for (size_t i = 0; i < found.size(); ++i) {
        if (i == kMostNamed) return text + " ...";
        text += (i > 0 ? "; " : "") + station_label(found[i]);
    }
    return text;
}

void take_db_station(PredictRequest& req, int index) {
    req.have_station = true;
    req.have_db_station = true;
    req.db_station = index;
}

std::string distance_text(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    return buf;
}

}  // namespace

bool option_station(PredictRequest& req, const std::string& value, std::string& error) {
    req.have_station_name = true;
    for (int a = 0; a < coastal_area_count; ++a)
        for (int k = 0; k < coastal_areas[a].place_count; ++k)
            if (coastal_areas[a].places[k].name[0] == '#' && value == coastal_areas[a].places[k].name) {
                error = "--station " + quoted(value) + " is a heading of the coastal list, not a station";
                return false;
            }
    const std::vector<PlaceRef> found = places_for_typed(value, true);
    if (found.size() == 1) {
        req.have_station = true;
        req.station = found.front();
        return true;
    }
    if (found.size() > 1) {
        error = "--station " + quoted(value) + " names " + std::to_string(found.size()) + " stations:";
        for (size_t i = 0; i < found.size(); ++i) error += (i > 0 ? "; " : " ") + place_label(found[i]);
        return false;
    }
    const std::vector<int> named = stations_for_typed(value);
    if (named.size() == 1) {
        take_db_station(req, named.front());
        return true;
    }
    if (named.size() > 1) {
        error = "--station " + quoted(value) + " is in the names of " + std::to_string(named.size()) +
                " stations: " + station_labels(named) + "; give more of the name, or --station-id";
        return false;
    }
    error = "--station: no tide station named " + quoted(value);
    std::string similar = sound_alike(value, true, 8);
    const std::vector<int> db = stations_sounding_like(value);
    for (size_t i = 0; i < db.size() && i < 8; ++i)
        similar += (similar.empty() ? "\"" : ", \"") + std::string(tide_stations[db[i]].name) + "\"";
    if (db.size() > 8) similar += " ...";
    error += similar.empty() ? " (e.g. \"Breakwater Harbor\"; --list-places and --list-stations list them)"
                             : "; stations that sound alike: " + similar;
    return false;
}

bool option_station_id(PredictRequest& req, const std::string& value, std::string& error) {
    int index = station_by_id(value);
    const bool digits = !value.empty() && value.size() <= 6 && value.find_first_not_of("0123456789") == std::string::npos;
    if (index < 0 && digits) {
        // An id of the earlier numeric list: the same NOAA station.
        const long id = std::strtol(value.c_str(), nullptr, 10);
        index = station_by_legacy_id(id);
        if (index == -1) {
            error = "--station-id " + value + ": station " + value + " of the earlier list (" +
                    legacy_station_ids[id - 1].noaa + ") is not in the tide database; --nearest-station finds another";
            return false;
        }
    }
    if (index < 0) {
        error = "--station-id wants a station id such as \"noaa/8443970\" (--list-stations lists them), got " +
                quoted(value);
        return false;
    }
    take_db_station(req, index);
    req.have_station_id = true;
    return true;
}

bool option_list_stations(PredictRequest& req, const std::string&, std::string&) {
    req.list_stations = true;
    return true;
}

bool option_nearest_station(PredictRequest& req, const std::string&, std::string&) {
    req.nearest_station = true;
    return true;
}

bool option_tz(PredictRequest& req, const std::string& value, std::string& error) {
    const int16_t zone = zone_find(value.c_str());
    if (zone < 0) {
        error = "--tz: no time zone " + quoted(value) +
                " in this machine's zone database (an IANA name such as \"America/Los_Angeles\")";
        return false;
    }
    req.have_tz = true;
    req.tz_name = value;
    req.tz_zone = zone;
    return true;
}

bool option_tide(PredictRequest& req, const std::string& value, std::string& error) {
    if (value != "on" && value != "off") {
        error = "--tide wants on or off, got " + quoted(value);
        return false;
    }
    req.have_tide = true;
    req.tide_off = value == "off";
    return true;
}

bool option_kind(PredictRequest& req, const std::string& value, std::string& error) {
    if (value != "0" && value != "1" && value != "2") {
        error = "--kind wants 0, 1 or 2 (200-, 350- or 480-line screen), got " + quoted(value);
        return false;
    }
    req.have_kind = true;
    req.screen_kind = value[0] - '0';
    return true;
}

bool check_tz_request(const PredictRequest& req, std::string& error) {
    if (req.have_tz && !req.have_at) {
        error = "--tz gives the time zone of --at; a station or place has its own";
        return false;
    }
    if (req.have_tz && req.at_zone_given) {
        error = "give the zone of --at once: as its ZONE or with --tz";
        return false;
    }
    return true;
}

bool check_station_request(const PredictRequest& req, std::string& error) {
    if (req.have_station_id && req.have_station_name) {
        error = "give one station: --station or --station-id, not both";
        return false;
    }
    if (req.have_at && req.have_station) {
        error = "give one place: --at or --station, not both";
        return false;
    }
    if (!check_tz_request(req, error)) return false;
    if (req.have_db_station) {
        Site site;
        if (!station_site(req.db_station, req.year, site)) {
            error = "the machine's zone database lacks " + quoted(tide_stations[req.db_station].zone) +
                    ", the zone of " + station_label(req.db_station) + " (Debian package tzdata)";
            return false;
        }
    }
    if (req.have_tide && !req.tide_off && !req.have_station) {
        error = "--tide on needs a coastal station (--station)";
        return false;
    }
    const bool tide_shown = req.have_station && !req.tide_off;
    if (wants_section(req, "tide") && !tide_shown) {
        error = "--what tide needs a coastal station with the tide on (--station NAME)";
        return false;
    }
    if (wants_section(req, "species") && tide_shown) {
        error = "--what species needs a chart without the tide (--at, or --station with --tide off)";
        return false;
    }
    return true;
}

bool write_station_list(std::FILE* out) {
    std::string text = "id,name,latitude,longitude,zone,kind,reference_id,reference_name\n";
    for (int i = 0; i < tide_station_count; ++i) {
        const TideStationEntry& s = tide_stations[i];
        csv_field(text, s.id);
        text += ',';
        csv_field(text, s.name);
        text += ',';
        put_int(text, s.latitude_ddmm);
        text += ',';
        put_int(text, s.longitude_ddmm);
        text += ',';
        csv_field(text, s.zone);
        text += s.reference < 0 ? ",reference,," : ",offset,";
        if (s.reference >= 0) {
            csv_field(text, tide_stations[s.reference].id);
            text += ',';
            csv_field(text, tide_stations[s.reference].name);
        }
        text += '\n';
    }
    return write_out(out, text);
}

std::string nearest_station_text(const PredictRequest& req) {
    const Target target = request_target(req);
    const int lat = target.site.latitude_ddmm, lon = target.site.longitude_ddmm;
    const int best = nearest_station(lat, lon);
    const TideStationEntry& s = tide_stations[best];
    const double km = station_distance_km(best, lat, lon);
    std::string text;
    if (req.format == OutputFormat::csv) {
        text = "id,name,latitude,longitude,zone,kind,distance_km,distance_miles\n";
        csv_field(text, s.id);
        text += ',';
        csv_field(text, s.name);
        text += ',' + std::to_string(s.latitude_ddmm) + ',' + std::to_string(s.longitude_ddmm) + ',';
        csv_field(text, s.zone);
        text += s.reference < 0 ? ",reference," : ",offset,";
        text += distance_text(km) + ',' + distance_text(km / kKmPerMile) + '\n';
        return text;
    }
    text = "{\"id\": ";
    json_string(text, s.id);
    text += ", \"name\": ";
    json_string(text, s.name);
    text += ", \"latitude\": " + std::to_string(s.latitude_ddmm) + ", \"longitude\": " +
            std::to_string(s.longitude_ddmm) + ", \"zone\": ";
    json_string(text, s.zone);
    text += s.reference < 0 ? ", \"kind\": \"reference\"" : ", \"kind\": \"offset\"";
    text += ", \"distance_km\": " + distance_text(km) + ", \"distance_miles\": " + distance_text(km / kKmPerMile) +
            "}\n";
    return text;
}

bool write_nearest_station(std::FILE* out, const PredictRequest& req) {
    return write_out(out, nearest_station_text(req));
}
