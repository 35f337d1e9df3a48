// Build-time generator of the place tables: reads the populated places of
// the state (CSV: name,county,lat,lon in decimal degrees, longitude negative
// west) and writes a C++ source with the regions, areas and places.
//
//   gen_places <places.csv> <out.cpp>
//
// Fails (exit 1, message naming the CSV line) on any row that breaks a limit;
// prints one line per row it drops (a row listed twice). Writes the output
// only when all is well.
//
// - Coordinates: degrees x 60 rounded to the nearest whole minute
//   (`floor(x * 60 + 0.5)`, on minus the longitude), then DDMM. Every area has
//   time zone 5.
// - Order: counties alphabetically, places alphabetically within a county (both
//   case-folded, the exact text breaking ties), by their source names.
// - Areas: each county is cut into the fewest areas of at most 23 places,
//   ceil(n / 23), each of 7 to 23. Among the cuts that keep those sizes, the ones
//   falling where the first letter changes are preferred (every cut that can fall
//   on a letter change does); among equal choices the sizes are the most even. An
//   area is named by its county, a blank and the upper-cased first letters of its
//   first and last place ("Adams A-B"); a county of one area by the county alone.
//   An area name longer than 18 characters stops the build.
// - Regions: the areas in order, 22 to a region; the last region holds what is left
//   (the data gives 20 regions of 22 and one of 13). Named "First - Last" by the
//   counties of their first and last area. More than 22 regions stops the build.
// - Names longer than 20 characters: the abbreviation table of
//   src/places/place_names.cpp is applied one entry at a time ("Mobile Home Park" ->
//   "MHP", "Number" -> "No", "Township" -> "Twp", "Junction" -> "Jct", ... "North" ->
//   "N"), stopping once the name fits; still too long, it is cut to 20 and trailing
//   blanks and joiners are trimmed. If that makes two places of an area show one
//   name, those places are cut again keeping their last word ("Loyalhanna Wdlds N 1",
//   "... N 2"); if they still clash the build stops, naming the line of the
//   shortened one. Places whose source names are equal (names shared within a
//   county, 45 in the data) all stay and show one name, even where they share the
//   whole-minute position too (Paxtang Manor, Roseburg, Carroll Park). Every
//   short form keeps the word's first letter, so names keep their place in the
//   order.
// - Names are written as stored, markers included; the state's data has none.
// - Stops the build: a wrong header, a row without 4 columns, an unterminated
//   quote, an empty name or county, characters other than printable ASCII, a
//   coordinate that is not a number or lies outside the box 39 00'..43 00' N,
//   74 00'..81 00' W, a county of fewer than 7 places, a name that can't be
//   shortened uniquely.
// - Dropped with a line on stdout naming both lines: a row listed twice (the
//   same name, county and source coordinates as an earlier row). The data has
//   none: all 9,786 rows are kept, in 67 counties and 453 areas.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "places/place_names.h"

namespace {

constexpr int kMinAreaPlaces = 7;
constexpr int kMaxAreaPlaces = 23;
constexpr int kMaxAreaNameLength = 18;
constexpr int kAreasPerRegion = 22;
constexpr int kMaxRegions = 22;
constexpr int kTimeZone = 5;
constexpr int kLatMin = 3900, kLatMax = 4300;    // DDMM, ends included
constexpr int kLonMin = 7400, kLonMax = 8100;

struct Row {
    int line;              // line of the CSV, 1 = header
    std::string name;      // as in the source
    std::string county;
    int latitude;          // DDMM
    int longitude;         // DDMM, west positive
    std::string shown;     // name as stored in the tables
};

struct Area {
    std::string name;
    std::vector<Row> places;
};

struct Region {
    std::string name;
    std::vector<Area> areas;
};

const char* g_csv_path = "";

// Returns 1 after printing "path:line: message" on stderr.
int fail(int line, const std::string& message) {
    std::fprintf(stderr, "gen_places: %s:%d: %s\n", g_csv_path, line, message.c_str());
    return 1;
}

// Returns the text lower-cased (ASCII).
std::string folded(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Alphabetical order: case-folded, the exact text breaking ties.
bool alpha_less(const std::string& a, const std::string& b) {
    const std::string fa = folded(a), fb = folded(b);
    if (fa != fb) return fa < fb;
    return a < b;
}

// Returns the upper-cased first letter of a name ('?' if it has none).
char first_letter(const std::string& name) {
    for (char c : name)
        if (std::isalpha(static_cast<unsigned char>(c)))
            return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return '?';
}

// Splits one CSV line; fields may be quoted with '"' ("" inside for a quote).
// Returns false on an unterminated quote.
bool split_csv(const std::string& line, std::vector<std::string>& fields) {
    fields.clear();
    std::string cur;
    size_t i = 0;
    for (;;) {
        cur.clear();
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) return false;
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') { cur += '"'; i += 2; continue; }
                    ++i;
                    break;
                }
                cur += line[i++];
            }
            while (i < line.size() && line[i] != ',') cur += line[i++];
        } else {
            while (i < line.size() && line[i] != ',') cur += line[i++];
        }
        fields.push_back(cur);
        if (i >= line.size()) return true;
        ++i;  // the comma
    }
}

// Parses a decimal number that fills the whole text; false otherwise.
bool parse_degrees(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

// Returns decimal degrees as DDMM, rounded to the nearest whole minute.
int to_ddmm(double degrees) {
    const long minutes = static_cast<long>(std::floor(degrees * 60.0 + 0.5));
    return static_cast<int>((minutes / 60) * 100 + minutes % 60);
}

// Text of a name is printable ASCII only.
bool printable(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
    return true;
}

// Reads and checks every row; returns 0 or the exit code of a failure.
int read_rows(const char* path, std::vector<Row>& rows) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "gen_places: can't read %s\n", path);
        return 1;
    }
    std::string line;
    std::vector<std::string> f;
    int line_no = 0;
    std::map<std::string, int> seen;  // name|county|lat|lon, source precision -> first line
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line_no == 1) {
            if (line != "name,county,lat,lon")
                return fail(line_no, "header must be \"name,county,lat,lon\", found \"" + line + "\"");
            continue;
        }
        if (line.empty()) continue;
        if (!split_csv(line, f)) return fail(line_no, "unterminated quote");
        if (f.size() != 4)
            return fail(line_no, "expected 4 columns, found " + std::to_string(f.size()));
        Row r;
        r.line = line_no;
        r.name = f[0];
        r.county = f[1];
        while (!r.name.empty() && r.name.back() == ' ') r.name.pop_back();
        while (!r.county.empty() && r.county.back() == ' ') r.county.pop_back();
        if (r.name.empty()) return fail(line_no, "empty name");
        if (r.county.empty()) return fail(line_no, "empty county");
        if (!printable(r.name) || !printable(r.county))
            return fail(line_no, "name or county holds characters other than printable ASCII");
        double lat = 0, lon = 0;
        if (!parse_degrees(f[2], lat)) return fail(line_no, "latitude \"" + f[2] + "\" is not a number");
        if (!parse_degrees(f[3], lon)) return fail(line_no, "longitude \"" + f[3] + "\" is not a number");
        if (lat < 0 || lon > 0) return fail(line_no, "coordinates outside the state's box");
        r.latitude = to_ddmm(lat);
        r.longitude = to_ddmm(-lon);
        if (r.latitude < kLatMin || r.latitude > kLatMax || r.longitude < kLonMin || r.longitude > kLonMax) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "coordinates %04d/%04d outside the state's box 3900..4300/7400..8100",
                          r.latitude, r.longitude);
            return fail(line_no, buf);
        }
        // Only a row listed twice is dropped. Rows that share a name and a
        // whole-minute position but not their source coordinates are distinct
        // places and are all kept.
        char coords[64];
        std::snprintf(coords, sizeof coords, "%.17g|%.17g", lat, lon);
        const std::string key = r.name + "|" + r.county + "|" + coords;
        auto it = seen.find(key);
        if (it != seen.end()) {
            std::printf("gen_places: %s:%d: dropped \"%s\" (%s): repeats line %d\n", path, line_no,
                        r.name.c_str(), r.county.c_str(), it->second);
            continue;
        }
        seen.emplace(key, line_no);
        rows.push_back(r);
    }
    if (rows.empty()) return fail(line_no, "no places");
    return 0;
}

// Cuts n places (first letters in `letters`) into k areas of 7..23 places:
// returns the k+1 boundaries. Cuts fall where the first letter changes
// whenever the sizes allow; among equal choices the areas are the most even.
std::vector<int> cut_areas(const std::vector<char>& letters, int k) {
    const int n = static_cast<int>(letters.size());
    const int64_t kOffLetter = 1000000000;  // outweighs any unevenness
    const int64_t kInf = INT64_MAX / 4;
    std::vector<std::vector<int64_t>> cost(k + 1, std::vector<int64_t>(n + 1, kInf));
    std::vector<std::vector<int>> from(k + 1, std::vector<int>(n + 1, -1));
    cost[0][0] = 0;
    for (int j = 1; j <= k; ++j) {
        for (int p = 1; p <= n; ++p) {
            for (int a = std::max(0, p - kMaxAreaPlaces); a <= p - kMinAreaPlaces; ++a) {
                if (cost[j - 1][a] >= kInf) continue;
                const int64_t dev = static_cast<int64_t>(k) * (p - a) - n;
                int64_t c = cost[j - 1][a] + dev * dev;
                if (p < n && letters[p - 1] == letters[p]) c += kOffLetter;
                if (c < cost[j][p]) {
                    cost[j][p] = c;
                    from[j][p] = a;
                }
            }
        }
    }
    std::vector<int> bounds;
    if (cost[k][n] >= kInf) return bounds;
    bounds.assign(k + 1, 0);
    bounds[k] = n;
    for (int j = k; j > 0; --j) bounds[j - 1] = from[j][bounds[j]];
    return bounds;
}

// Sets the shown names of an area's places: a name too long is shortened;
// a cut that makes two places show the same name (other than places that
// truly share a name) is redone keeping the last word. Returns 0 or the
// exit code of a failure.
int shorten_names(Area& area) {
    for (Row& r : area.places) {
        r.shown = shorten_place_name(r.name, false);
        if (r.shown.empty() || r.shown[0] != r.name[0])
            return fail(r.line, "name \"" + r.name + "\" can't be shortened keeping its first letter");
    }
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<size_t> clashing;
        for (size_t i = 0; i < area.places.size(); ++i) {
            for (size_t j = 0; j < area.places.size(); ++j) {
                const Row& a = area.places[i];
                const Row& b = area.places[j];
                if (i == j || a.name == b.name || a.shown != b.shown) continue;
                if (pass == 1) {
                    // Blame the row that was shortened (one of the two was).
                    const bool a_cut = a.name.size() > static_cast<size_t>(kMaxPlaceNameLength);
                    const Row& cut = a_cut ? a : b;
                    const Row& other = a_cut ? b : a;
                    return fail(cut.line, "name \"" + cut.name + "\" can't be shortened to 20 characters "
                                "without showing the same name as line " + std::to_string(other.line) +
                                " (\"" + other.name + "\") in area " + area.name);
                }
                clashing.push_back(i);
                break;
            }
        }
        if (clashing.empty()) break;
        for (size_t i : clashing) {
            Row& r = area.places[i];
            if (r.name.size() > static_cast<size_t>(kMaxPlaceNameLength)) r.shown = shorten_place_name(r.name, true);
        }
    }
    return 0;
}

// Returns the text as a C++ string literal.
std::string literal(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The counties' areas: counties in alphabetical order, places alphabetical
// within each, a county of more than 23 places cut where first letters
// change. 0, or the exit status with the message printed.
int make_areas(const std::vector<Row>& rows, std::vector<Area>& areas, size_t& county_count) {
    std::map<std::string, std::vector<Row>, bool (*)(const std::string&, const std::string&)> counties(alpha_less);
    for (const Row& r : rows) counties[r.county].push_back(r);
    county_count = counties.size();
    for (auto& [county, places] : counties) {
        std::stable_sort(places.begin(), places.end(),
                         [](const Row& a, const Row& b) { return alpha_less(a.name, b.name); });
        const int n = static_cast<int>(places.size());
        if (n < kMinAreaPlaces)
            return fail(places.front().line, "county " + county + " has " + std::to_string(n) +
                        " places; an area holds 7 to 23");
        const int k = (n + kMaxAreaPlaces - 1) / kMaxAreaPlaces;
        std::vector<char> letters;
        for (const Row& r : places) letters.push_back(first_letter(r.name));
        const std::vector<int> bounds = cut_areas(letters, k);
        if (bounds.empty()) return fail(places.front().line, "county " + county + " can't be cut into areas");
        for (int j = 0; j < k; ++j) {
            Area a;
            a.places.assign(places.begin() + bounds[j], places.begin() + bounds[j + 1]);
            a.name = county;
            if (k > 1) {
                a.name += ' ';
                a.name += first_letter(a.places.front().name);
                a.name += '-';
                a.name += first_letter(a.places.back().name);
            }
            if (a.name.size() > static_cast<size_t>(kMaxAreaNameLength))
                return fail(a.places.front().line, "area name \"" + a.name + "\" is longer than 18 characters");
            if (int rc = shorten_names(a)) return rc;
            areas.push_back(std::move(a));
        }
    }
    return 0;
}

// Regions of 22 areas in order; the last one takes what is left. 0, or the
// exit status with the message printed.
int make_regions(const std::vector<Area>& areas, int last_line, std::vector<Region>& regions) {
    for (size_t i = 0; i < areas.size(); i += kAreasPerRegion) {
        Region g;
        const size_t end = std::min(areas.size(), i + kAreasPerRegion);
        g.areas.assign(areas.begin() + static_cast<long>(i), areas.begin() + static_cast<long>(end));
        g.name = g.areas.front().places.front().county + " - " + g.areas.back().places.front().county;
        regions.push_back(std::move(g));
    }
    if (regions.size() > static_cast<size_t>(kMaxRegions))
        return fail(last_line, std::to_string(areas.size()) + " areas need " + std::to_string(regions.size()) +
                                   " regions; the menus hold 22");
    return 0;
}

// The generated source of the regions.
std::string tables_source(const std::vector<Region>& regions) {
    std::ostringstream out;
    out << "// Generated by generators/gen_places.cpp from data/pa_places.csv. Do not edit:\n"
        << "// change the data or the generator and rebuild.\n"
        << "#include \"places/tables.h\"\n\nnamespace {\n\n";
    for (size_t g = 0; g < regions.size(); ++g) {
        for (size_t a = 0; a < regions[g].areas.size(); ++a) {
            const Area& area = regions[g].areas[a];
            out << "// " << area.name << "\n";
            out << "const PlaceEntry places_" << g << "_" << a << "[] = {\n";
            for (const Row& r : area.places)
                out << "    {" << literal(r.shown) << ", " << r.latitude << ", " << r.longitude << "},\n";
            out << "};\n";
        }
        out << "\nconst AreaEntry areas_" << g << "[] = {\n";
        for (size_t a = 0; a < regions[g].areas.size(); ++a) {
            const Area& area = regions[g].areas[a];
            out << "    {" << literal(area.name) << ", places_" << g << "_" << a << ", "
                << area.places.size() << ", " << kTimeZone << "},\n";
        }
        out << "};\n\n";
    }
    out << "}  // namespace\n\nconst RegionEntry regions[] = {\n";
    for (size_t g = 0; g < regions.size(); ++g)
        out << "    {" << literal(regions[g].name) << ", areas_" << g << ", " << regions[g].areas.size()
            << "},\n";
    out << "};\n\nconst int16_t region_count = " << regions.size() << ";\n";
    return out.str();
}

// Writes `text` to `path` through a temporary file renamed over it. 0, or 1
// with the message printed.
int write_whole(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << text;
        f.close();
        if (!f) {
            std::fprintf(stderr, "gen_places: can't write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "gen_places: can't rename %s to %s\n", tmp.c_str(), path.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_places <places.csv> <out.cpp>\n");
        return 2;
    }
    g_csv_path = argv[1];
    std::vector<Row> rows;
    if (int rc = read_rows(argv[1], rows)) return rc;
    std::vector<Area> areas;
    size_t counties = 0;
    if (int rc = make_areas(rows, areas, counties)) return rc;
    std::vector<Region> regions;
    if (int rc = make_regions(areas, rows.empty() ? 1 : rows.back().line, regions)) return rc;
    if (int rc = write_whole(argv[2], tables_source(regions))) return rc;
    std::printf("gen_places: %zu places, %zu counties, %zu areas, %zu regions\n", rows.size(), counties,
                areas.size(), regions.size());
    return 0;
}
