#include "tools/places_cli.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "places/current.h"
#include "places/soundex.h"
#include "places/tables.h"
#include "shell/app_state.h"
#include "tools/output.h"
#include "tools/predict_run.h"
#include "tools/sections.h"

namespace {

constexpr int kMaxSections = 32;
constexpr int kMaxSuggestions = 8;

// The name a sub-entry (".   Girard Point") is shown by; others as stored.
const char* shown_name(const char* stored) {
    if (stored[0] != '.') return stored;
    const char* p = stored + 1;
    while (*p == ' ') ++p;
    return p;
}

bool equal_folded(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return a[i] == '\0' && i == b.size();
}

// Whether a stored name is the given name: exactly, or ignoring case.
bool names_match(const char* stored, const std::string& name, bool fold) {
    if (fold) return equal_folded(stored, name) || equal_folded(shown_name(stored), name);
    return name == stored || name == shown_name(stored);
}

// The first place in table order with that name (and list name, if given);
// exact spelling first, then ignoring case.
const PlaceRef* find_place(const std::string& name, const std::string* list) {
    for (bool fold : {false, true}) {
        for (const PlaceRef& p : database_places()) {
            if (!names_match(place_list_entry(p.region_index, p.area_index, p.place_index), name, fold))
                continue;
            if (list && !names_match(area_list_entry(p.region_index, p.area_index), *list, fold)) continue;
            return &p;
        }
    }
    return nullptr;
}

// "Name, Area" for messages.
std::string place_label(int region, int area, int place) {
    return std::string(place_list_entry(region, area, place)) + ", " + area_list_entry(region, area);
}

// Time zone of a place's list.
int list_time_zone(const PlaceRef& p) {
    if (p.region_index == region_count) return coastal_areas[p.area_index].time_zone;
    return regions[p.region_index].areas[p.area_index].time_zone;
}

void place_coordinates(const PlaceRef& p, int& latitude, int& longitude) {
    if (p.region_index == region_count) {
        const CoastalPlaceEntry& e = coastal_areas[p.area_index].places[p.place_index];
        latitude = e.latitude;
        longitude = e.longitude;
    } else {
        const PlaceEntry& e = regions[p.region_index].areas[p.area_index].places[p.place_index];
        latitude = e.latitude;
        longitude = e.longitude;
    }
}

bool wants_section(const PredictRequest& req, const char* name) {
    for (const std::string& s : req.sections)
        if (s == name) return true;
    return false;
}

// The place columns that lead every --all-places row.
void write_place_columns(std::FILE* out, const PlaceRef& p) {
    std::fprintf(out, "%d,%d,%d,", p.region_index, p.area_index, p.place_index);
    csv_field(out, area_list_entry(p.region_index, p.area_index));
    std::fputc(',', out);
    csv_field(out, place_list_entry(p.region_index, p.area_index, p.place_index));
    std::fputc(',', out);
}

// Reads the first `length` bytes of f into text.
bool read_back(std::FILE* f, long length, std::string& text) {
    text.resize(static_cast<size_t>(length));
    std::rewind(f);
    return length == 0 || std::fread(text.data(), 1, text.size(), f) == text.size();
}

}  // namespace

bool option_place(PredictRequest& req, const std::string& value, std::string& error) {
    const PlaceRef* found = find_place(value, nullptr);
    // "Name, Area": the area is after one of the ", " (names may hold one too).
    size_t at = value.size();
    while (!found && at > 0 && (at = value.rfind(", ", at - 1)) != std::string::npos && at > 0) {
        const std::string list = value.substr(at + 2);
        found = find_place(value.substr(0, at), &list);
    }
    if (!found) {
        error = "--place: no place named \"" + value + "\"";
        const NameSearchResult similar = search_by_name(value.substr(0, value.find(", ")).c_str());
        if (similar.matches.empty()) {
            error += " and none that sounds alike";
        } else {
            error += "; names that sound alike:";
            int n = 0;
            for (const NameMatch& m : similar.matches) {
                if (n++ == kMaxSuggestions) {
                    error += " ...";
                    break;
                }
                error += (n > 1 ? ", \"" : " \"") + place_label(m.region_index, m.area_index, m.place_index) + "\"";
            }
        }
        return false;
    }
    if (req.have_place) {
        error = "--place given twice";
        return false;
    }
    req.have_place = true;
    req.place_region = found->region_index;
    req.place_area = found->area_index;
    req.place_index = found->place_index;
    if (found->region_index == region_count) {
        if (req.have_station) {
            error = "give one place: --place or --station, not both";
            return false;
        }
        req.have_station = true;   // a station: resolved and charted as --station
        req.station_area = found->area_index;
        req.station_index = found->place_index;
    }
    return true;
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
    if (req.list_places && (place_given || req.all_places || req.have_date)) {
        error = "--list-places takes no place, date or --all-places";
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
    if (req.have_place && req.have_at) {
        error = "give one place: --place or --at, not both";
        return false;
    }
    if (req.have_place && req.have_station &&
        (req.place_region != region_count || req.station_area != req.place_area ||
         req.station_index != req.place_index)) {
        error = "give one place: --place or --station, not both";
        return false;
    }
    return true;
}

bool resolve_named_place(const PredictRequest& req, std::string& error) {
    if (!req.have_place || req.place_region < 0 || req.place_region >= region_count) {
        error = "no place given";
        return false;
    }
    select_database_place({static_cast<int16_t>(req.place_region), static_cast<int16_t>(req.place_area),
                           static_cast<int16_t>(req.place_index)});
    app.month = static_cast<int16_t>(req.month);
    app.day = static_cast<int16_t>(req.day);
    return true;
}

bool write_place_list(std::FILE* out) {
    std::fputs("region,area,place,region_name,area_name,place_name,latitude,longitude,time_zone\n", out);
    for (const PlaceRef& p : database_places()) {
        int latitude = 0, longitude = 0;
        place_coordinates(p, latitude, longitude);
        std::fprintf(out, "%d,%d,%d,", p.region_index, p.area_index, p.place_index);
        csv_field(out, p.region_index == region_count ? "Coastal Area" : regions[p.region_index].name);
        std::fputc(',', out);
        csv_field(out, area_list_entry(p.region_index, p.area_index));
        std::fputc(',', out);
        csv_field(out, place_list_entry(p.region_index, p.area_index, p.place_index));
        std::fprintf(out, ",%d,%d,%d\n", latitude, longitude, list_time_zone(p));
    }
    return std::fflush(out) == 0 && !std::ferror(out);
}

bool write_all_places(std::FILE* out, const PredictRequest& req) {
    const Section* list[kMaxSections];
    const int count = requested_sections(req, list, kMaxSections);
    // One section's output for one place is captured here and re-written with
    // the place columns; sections after the first gather in their own files.
    std::FILE* capture = std::tmpfile();
    std::vector<std::FILE*> later;
    bool ok = capture != nullptr;
    for (int s = 1; ok && s < count; ++s) {
        later.push_back(std::tmpfile());
        ok = later.back() != nullptr;
    }
    std::string text, error;
    bool first_place = true;
    for (const PlaceRef& p : database_places()) {
        if (!ok) break;
        PredictRequest one = req;
        one.all_places = false;
        if (p.region_index == region_count) {
            one.have_station = true;
            one.station_area = p.area_index;
            one.station_index = p.place_index;
        } else {
            one.have_place = true;
            one.place_region = p.region_index;
            one.place_area = p.area_index;
            one.place_index = p.place_index;
        }
        predict_forget();
        if (!resolve_place(one, error)) {
            ok = false;
            break;
        }
        for (int s = 0; ok && s < count; ++s) {
            std::FILE* dest = s == 0 ? out : later[static_cast<size_t>(s - 1)];
            std::rewind(capture);
            list[s]->write_csv(capture, one);
            const long length = std::ftell(capture);
            ok = std::fflush(capture) == 0 && length >= 0 && read_back(capture, length, text);
            size_t start = 0;
            bool header = true;
            while (ok && start < text.size()) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                const std::string line = text.substr(start, end - start);
                start = end + 1;
                if (header) {
                    header = false;
                    if (first_place)
                        std::fprintf(dest, "region,area,place,area_name,place_name,%s\n", line.c_str());
                    continue;
                }
                write_place_columns(dest, p);
                std::fprintf(dest, "%s\n", line.c_str());
            }
        }
        first_place = false;
    }
    for (std::FILE* f : later) {
        if (!f) continue;
        if (ok) {
            std::fputc('\n', out);
            ok = std::fflush(f) == 0;
            std::rewind(f);
            char chunk[65536];
            size_t n;
            while (ok && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) ok = std::fwrite(chunk, 1, n, out) == n;
        }
        std::fclose(f);
    }
    if (capture) std::fclose(capture);
    if (!ok) {
        std::fprintf(stderr, "quillby-predict: --all-places: %s\n",
                     error.empty() ? "could not use a temporary file" : error.c_str());
        return false;
    }
    return std::fflush(out) == 0 && !std::ferror(out);
}
