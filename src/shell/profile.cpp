#include "shell/profile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "pc/file_replace.h"
#include "pc/print_service.h"
#include "places/current.h"
#include "places/tables.h"
#include "places/user_places.h"
#include "textui/screen.h"

const char* const profile_file_name = "userpro.fil";

namespace {

constexpr int kDefaultPrinter = 46;
constexpr int kLastPrinter = 123;
const char* const kDefaultPort = "LPT1";
const char* const kRuler = "........NAME........ ##,## ###,## ##";
const char* const kLastLabel = "TimeZone";
constexpr long kNumberLimit = 1000000;   // larger numbers are saturated

// Reads one line of any length without its line end (LF, CR LF); false at
// the end of the file with nothing read.
bool read_line(std::FILE* f, std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::getc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// A cursor over a line that reads the way the C library's scanf does.
struct Scanner {
    const std::string& s;
    size_t i = 0;

    void skip_space() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    bool read_char(char& c) {
        if (i >= s.size()) return false;
        c = s[i++];
        return true;
    }
    bool expect(char c) {
        if (i >= s.size() || s[i] != c) return false;
        ++i;
        return true;
    }
    // A decimal whole number after optional white space and sign.
    bool read_int(long& value) {
        skip_space();
        bool negative = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        value = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            if (value < kNumberLimit) value = value * 10 + (s[i] - '0');
            ++i;
        }
        if (negative) value = -value;
        return true;
    }
};

// Parses the selections line ("%c %c %c %d %9c") into app.
void read_selections(AppState& app, const std::string& line) {
    Scanner sc{line};
    char letters[3] = {'A', 'A', 'A'};
    long printer = kDefaultPrinter;
    char port[10] = "";
    bool ok = sc.read_char(letters[0]);
    for (int k = 1; ok && k < 3; ++k) {
        sc.skip_space();
        ok = sc.read_char(letters[k]);
    }
    if (ok) ok = sc.read_int(printer);
    if (ok) {
        sc.skip_space();
        char raw[10] = "";
        size_t n = 0;
        while (n < 9 && sc.i < line.size()) raw[n++] = line[sc.i++];
        raw[n] = '\0';
        text_trim(raw, port);
    }
    app.places.region_index = static_cast<int16_t>(letters[0] - 'A');
    app.places.area_index = static_cast<int16_t>(letters[1] - 'A');
    app.places.place_index = static_cast<int16_t>(letters[2] - 'A');
    app.printer_index =
        static_cast<int16_t>(printer < 0 || printer > kLastPrinter ? kDefaultPrinter : printer);
    std::strcpy(app.port_name, is_valid_port_name(port, app.date.year) ? port : kDefaultPort);
    // A printer of the print service follows the labels: "TimeZone Office_Laser".
    app.printer_queue.clear();
    const size_t label = ok ? line.find(kLastLabel, sc.i) : std::string::npos;
    if (label != std::string::npos) {
        const size_t from = line.find_first_not_of(' ', label + std::strlen(kLastLabel));
        const size_t to = line.find_last_not_of(' ');
        const std::string queue = from == std::string::npos ? "" : line.substr(from, to - from + 1);
        if (!queue.empty() && print_destination_valid(queue)) app.printer_queue = queue;
    }
}

// Parses one special-place line into `slot`; true when the line holds a name
// and five numbers, the place lies in the state's box and its zone is 5..10.
bool read_special_place(const std::string& line, Place& slot) {
    if (line.size() <= 20) return false;
    char name[21];
    std::memcpy(name, line.data(), 20);
    name[20] = '\0';
    Scanner sc{line, 20};
    long lat_deg, lat_min, lon_deg, lon_min, zone;
    if (!(sc.read_int(lat_deg) && sc.expect(',') && sc.read_int(lat_min) && sc.read_int(lon_deg) &&
          sc.expect(',') && sc.read_int(lon_min) && sc.read_int(zone)))
        return false;
    const long latitude = lat_deg * 100 + lat_min;
    const long longitude = lon_deg * 100 + lon_min;
    if (latitude < INT16_MIN || latitude > INT16_MAX || longitude < INT16_MIN || longitude > INT16_MAX)
        return false;
    if (!is_inside_state(static_cast<int16_t>(latitude), static_cast<int16_t>(longitude))) return false;
    if (zone < 5 || zone > 10) return false;
    text_trim(name, slot.name);
    make_special_name_choosable(slot.name);   // stored from now on with its blank
    slot.latitude_ddmm = static_cast<int16_t>(latitude);
    slot.longitude_ddmm = static_cast<int16_t>(longitude);
    slot.time_zone_hours = static_cast<int16_t>(zone);
    return true;
}

// The whole profile as its text.
std::string profile_text(const AppState& app) {
    std::string text;
    char line[128];
    std::snprintf(line, sizeof line, "%c %c %c %3d %-12s%-7s%-5s%-9s", 'A' + app.places.region_index,
                  'A' + app.places.area_index, 'A' + app.places.place_index, app.printer_index, app.port_name, "LAT",
                  "LON", kLastLabel);
    text += line;
    text += app.printer_queue;   // nothing for a model and port: the line as it always was
    text += "\r\n";
    std::snprintf(line, sizeof line, "%s\r\n", kRuler);
    text += line;
    for (int i = 0; i < app.places.special_count && i < kMaxSpecialPlaces; ++i) {
        const Place& p = app.places.special_places[i];
        std::snprintf(line, sizeof line, "%-20s %2d,%02d %3d,%02d %2d\r\n", p.name, p.latitude_ddmm / 100,
                      p.latitude_ddmm % 100, p.longitude_ddmm / 100, p.longitude_ddmm % 100, p.time_zone_hours);
        text += line;
    }
    return text;
}

}  // namespace

bool is_valid_port_name(const char* port, int year) {
    if (std::strcmp(port, "LPT1") == 0 || std::strcmp(port, "LPT2") == 0 || std::strcmp(port, "LPT3") == 0)
        return true;
    if (std::strncmp(port, "COM", 3) == 0 && port[3] >= '1' && port[3] <= '4' && port[4] == '\0') return true;
    if (std::strlen(port) != 9 || port[0] != 'F' || std::strcmp(port + 5, ".DAT") != 0) return false;
    for (int k = 1; k < 5; ++k)
        if (!std::isdigit(static_cast<unsigned char>(port[k]))) return false;
    const int month = (port[1] - '0') * 10 + (port[2] - '0');
    const int day = (port[3] - '0') * 10 + (port[4] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= month_length(year, month - 1);
}

void read_profile_from(AppState& app, const char* path) {
    PlaceState& places = app.places;
    for (Place& p : places.special_places) p = Place{};
    places.special_count = 0;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        places.region_index = places.area_index = places.place_index = 0;
        app.printer_index = kDefaultPrinter;
        std::strcpy(app.port_name, kDefaultPort);
    } else {
        std::string line;
        read_line(f, line);   // an empty or missing line reads as no fields
        read_selections(app, line);
        read_line(f, line);   // the ruler
        while (places.special_count < kMaxSpecialPlaces && read_line(f, line)) {
            if (read_special_place(line, places.special_places[places.special_count])) ++places.special_count;
        }
        std::fclose(f);
    }
    make_selection_valid(places);
    select_current_place(places);
}

bool write_profile_to(const AppState& app, const char* path, std::string* error) {
    FileFailure failure;
    const ReplaceHandle h = file_replace_open(path, &failure);
    const std::string text = profile_text(app);
    const bool ok = h >= 0 && file_replace_write(h, text.data(), text.size(), &failure) &&
                    file_replace_commit(h, &failure);
    if (h >= 0 && !ok) file_replace_abort(h);
    if (!ok && error) *error = file_failure_text(path, failure);
    return ok;
}

bool profile_writable_at(const char* path, std::string* error) {
    // Opened as a save would open it, then dropped: nothing is made or changed.
    FileFailure failure;
    const ReplaceHandle h = file_replace_open(path, &failure);
    if (h < 0) {
        if (error) *error = file_failure_text(path, failure);
        return false;
    }
    file_replace_abort(h);
    return true;
}

void read_profile(AppState& app) {
    read_profile_from(app, profile_file_name);
}

bool write_profile(const AppState& app, std::string* error) {
    return write_profile_to(app, profile_file_name, error);
}

bool profile_writable(std::string* error) {
    return profile_writable_at(profile_file_name, error);
}
