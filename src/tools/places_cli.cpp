#include "tools/places_cli.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "places/current.h"
#include "places/place_names.h"
#include "places/soundex.h"
#include "places/tables.h"
#include "tools/names.h"
#include "tools/output.h"

namespace {

constexpr int kMaxSuggestions = 8;
constexpr size_t kMaxCandidates = 10;

bool wants_section(const PredictRequest& req, const char* name) {
    for (const std::string& s : req.sections)
        if (s == name) return true;
    return false;
}

// Makes `place` the request's place (a station is charted as --station would chart it).
bool take_place(PredictRequest& req, const PlaceRef& place, std::string& error) {
    if (req.have_place) {
        error = "give one place: --place or --place-id, not both";
        return false;
    }
    req.have_place = true;
    req.place = place;
    if (is_coastal(place)) {
        if (req.have_station) {
            error = "give one place: --place or --station, not both";
            return false;
        }
        req.have_station = true;
        req.station = place;
    }
    return true;
}

// Whole numbers R,A,P.
bool parse_triple(const std::string& text, long (&v)[3]) {
    size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        const size_t end = k < 2 ? text.find(',', start) : text.size();
        if (end == std::string::npos || end == start) return false;
        for (size_t i = start; i < end; ++i)
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        if (end - start > 5) return false;
        v[k] = std::stol(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

}  // namespace

bool option_place(PredictRequest& req, const std::string& value, std::string& error) {
    const std::vector<PlaceRef> found = places_for_typed(value, false);
    if (found.empty()) {
        error = "--place: no place named " + quoted(value);
        const std::string similar = sound_alike(value, false, kMaxSuggestions);
        error += similar.empty() ? " and none that sounds alike" : "; names that sound alike: " + similar;
        return false;
    }
    if (found.size() > 1) {
        error = "--place " + quoted(value) + " names " + std::to_string(found.size()) + " places:";
        for (size_t i = 0; i < found.size() && i < kMaxCandidates; ++i)
            error += (i > 0 ? "; " : " ") + place_label_with_coordinates(found[i]);
        if (found.size() > kMaxCandidates) error += "; ...";
        error += "; give \"Name, Area\", or --place-id R,A,P from --list-places";
        return false;
    }
    return take_place(req, found.front(), error);
}

bool option_place_id(PredictRequest& req, const std::string& value, std::string& error) {
    long v[3];
    if (parse_triple(value, v)) {
        for (const PlaceRef& p : database_places()) {
            if (p.region_index == v[0] && p.area_index == v[1] && p.place_index == v[2])
                return take_place(req, p, error);
        }
    }
    error = "--place-id wants R,A,P, the region, area and place index of a place as --list-places prints "
            "them, got " + quoted(value);
    return false;
}

bool option_list_places(PredictRequest& req, const std::string&, std::string&) {
    req.list_places = true;
    return true;
}

bool option_all_places(PredictRequest& req, const std::string&, std::string&) {
    req.all_places = true;
    return true;
}

bool check_places_request(const PredictRequest& req, std::string& error) {
    const bool place_given = req.have_at || req.have_station || req.have_place;
    if (req.list_places && (place_given || req.all_places || req.have_date || !req.sections.empty())) {
        error = "--list-places takes no place, date, --what or --all-places";
        return false;
    }
    if ((req.list_places || req.all_places) && req.have_format && req.format != OutputFormat::csv) {
        error = std::string(req.list_places ? "--list-places" : "--all-places") + " prints one CSV table; --format " +
                (req.format == OutputFormat::json ? "json" : "ics") + " is for one place";
        return false;
    }
    if (req.all_places && req.sections.size() > 1) {
        error = "--all-places prints one section as one CSV table; give one --what";
        return false;
    }
    if (req.all_places && place_given) {
        error = "--all-places takes no place option";
        return false;
    }
    if (req.all_places && (wants_section(req, "tide") || wants_section(req, "species"))) {
        error = "--all-places: the tide and species sections depend on the kind of place; "
                "ask for them one place at a time";
        return false;
    }
    if ((req.have_place || req.have_station) && req.have_at) {
        error = "give one place: --place or --at, not both";
        return false;
    }
    if (req.have_place && req.have_station &&
        (!is_coastal(req.place) || req.station.area_index != req.place.area_index ||
         req.station.place_index != req.place.place_index)) {
        error = "give one place: --place or --station, not both";
        return false;
    }
    return true;
}

bool write_place_list(OutputSink& sink) {
    std::string& text = sink.text;
    text += "region,area,place,region_name,area_name,place_name,latitude,longitude,time_zone\n";
    for (const PlaceRef& p : database_places()) {
        const PlaceRecord r = place_record(p);
        text += std::to_string(p.region_index) + "," + std::to_string(p.area_index) + "," +
                std::to_string(p.place_index) + ",";
        csv_field(text, is_coastal(p) ? "Coastal Area" : regions[p.region_index].name);
        text += ',';
        csv_field(text, r.list_name);
        text += ',';
        csv_field(text, r.name);
        text += "," + std::to_string(r.site.latitude_ddmm) + "," + std::to_string(r.site.longitude_ddmm) + "," +
                std::to_string(r.site.time_zone_hours) + "\n";
        if (text.size() >= 1 << 16 && !sink_flush(sink)) return false;
    }
    return sink_flush(sink);
}
