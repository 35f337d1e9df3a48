// Build-time generator of the tide stations: reads a harmonic constituent
// database (TCD, through libtcd) and writes every tide station of it (tidal
// currents left out) as compiled tables: name, position, IANA zone, and the
// constants of a reference station in the 37 constituents of
// src/predict/constituents.cpp (feet, degrees), or the high and low water
// corrections of an offset station with its reference station.
//
//   gen_stations <harmonics.tcd> <out.cpp>
//
// Prints how many reference stations lose more than 2% of their amplitude (the
// sum of their constituents' amplitudes) to constituents outside the 37.
// Fails (exit 1, a message naming the station) on a unit, zone, constant or
// reference it can't use, and on a file that is not a TCD; writes the output
// only when all is well.
#include <cctz/time_zone.h>
#include <tcd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "harmonics_db.h"
#include "predict/constituents.h"

namespace {

constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kLossShare = 0.02;
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

const char* g_db_path = "";

int fail(const std::string& message) {
    std::fprintf(stderr, "gen_stations: %s: %s\n", g_db_path, message.c_str());
    return 1;
}

// Feet per unit of a height unit of the database; 0 for one that is not a height.
double feet_per_unit(const char* units) {
    if (std::strcmp(units, "feet") == 0) return 1.0;
    if (std::strcmp(units, "meters") == 0) return kFeetPerMetre;
    return 0.0;
}

bool is_current(const char* units) { return std::strstr(units, "knots") != nullptr; }

// Minutes of a time offset encoded as hours * 100 + minutes with its sign.
bool offset_minutes(int hhmm, int& minutes) {
    const int a = std::abs(hhmm);
    if (a % 100 >= 60) return false;
    minutes = (a / 100 * 60 + a % 100) * (hhmm < 0 ? -1 : 1);
    return true;
}

// Latin-1 (the database's) to UTF-8.
std::string utf8(const char* latin1) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(latin1); *p; ++p) {
        if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else {
            out += static_cast<char>(0xC0 | (*p >> 6));
            out += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

// A C string literal of UTF-8 text.
std::string literal(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// DDMM to the nearest minute of signed degrees.
int ddmm(double degrees) {
    const long m = std::lround(std::fabs(degrees) * 60.0);
    const int v = static_cast<int>(m / 60 * 100 + m % 60);
    return degrees < 0 ? -v : v;
}

// The shortest text that reads back as the same float.
std::string num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<float>(v));
    std::string s = buf;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + "f";
}

struct Station {
    int record;
    std::string name;
    double latitude, longitude;
    std::string zone;
    int reference_record;   // -1 for a reference station
    // Reference station: index into the harmonics.
    int harmonics;
    // Offset station.
    int high_time_min, low_time_min;
    double high_ratio, high_add_ft, low_ratio, low_add_ft;
    double mean_level_ft, scale_top_ft;
};

struct Harmonics {
    double mean_level_ft, scale_height_ft;
    double amplitude_ft[kConstituentCount];
    double epoch_deg[kConstituentCount];
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_stations <harmonics.tcd> <out.cpp>\n");
        return 2;
    }
    g_db_path = argv[1];
    if (const std::string problem = open_harmonics(g_db_path); !problem.empty()) return fail(problem);
    const DB_HEADER_PUBLIC header = get_tide_db_header();
    if (header.start_year > kFirstYear || header.start_year + static_cast<int>(header.number_of_years) <= kLastYear) {
        close_tide_db();
        return fail("lacks node factors of some year of 1900..2100");
    }

    // The database index of each of the 37, and the largest node factor each reaches.
    int index[kConstituentCount];
    double max_factor[kConstituentCount];
    std::vector<bool> in_table(header.constituents, false);
    for (int j = 0; j < kConstituentCount; ++j) {
        index[j] = constituent_index(constituents[j].name, header);
        if (index[j] < 0) {
            close_tide_db();
            return fail(std::string("no constituent ") + database_name(constituents[j].name));
        }
        in_table[index[j]] = true;
        max_factor[j] = 0.0;
        for (int y = kFirstYear; y <= kLastYear; ++y)
            max_factor[j] = std::max(max_factor[j], double{get_node_factor(index[j], y - header.start_year)});
    }

    auto rec = std::make_unique<TIDE_RECORD>();
    std::vector<Station> stations;
    std::vector<Harmonics> harmonics;
    std::vector<int> station_of_record(header.number_of_records, -1);
    std::vector<std::string> lossy;
    for (int n = 0; n < static_cast<int>(header.number_of_records); ++n) {
        if (read_tide_record(n, rec.get()) != n) {
            close_tide_db();
            return fail("can't read record " + std::to_string(n));
        }
        const char* units = get_level_units(rec->level_units);
        if (is_current(units)) continue;
        Station s{};
        s.record = n;
        s.name = utf8(rec->header.name);
        s.latitude = rec->header.latitude;
        s.longitude = rec->header.longitude;
        const double feet = feet_per_unit(units);
        const std::string where = "station " + std::to_string(n) + " (" + s.name + ")";
        if (feet == 0.0) {
            close_tide_db();
            return fail(where + ": heights in \"" + units + "\"");
        }
        if (!(std::fabs(s.latitude) <= 90.0 && std::fabs(s.longitude) <= 180.0)) {
            close_tide_db();
            return fail(where + ": no position");
        }
        s.zone = get_tzfile(rec->header.tzfile);
        if (!s.zone.empty() && s.zone[0] == ':') s.zone.erase(0, 1);
        cctz::time_zone tz;
        if (s.zone.empty() || !cctz::load_time_zone(s.zone, &tz)) {
            close_tide_db();
            return fail(where + ": zone \"" + s.zone + "\" is not in this machine's zone database");
        }
        if (rec->header.record_type == REFERENCE_STATION) {
            if (rec->zone_offset != 0) {
                close_tide_db();
                return fail(where + ": constants referred to a meridian other than Greenwich");
            }
            Harmonics h{};
            h.mean_level_ft = rec->datum_offset * feet;
            double total = 0.0, outside = 0.0;
            for (int i = 0; i < static_cast<int>(header.constituents); ++i) {
                total += rec->amplitude[i];
                if (!in_table[i]) outside += rec->amplitude[i];
            }
            double scale = 0.0;
            for (int j = 0; j < kConstituentCount; ++j) {
                const double a = rec->amplitude[index[j]];
                const double e = rec->epoch[index[j]];
                if (!(a >= 0.0 && a < 100.0) || !(e >= 0.0 && e <= 360.0)) {
                    close_tide_db();
                    return fail(where + ": constituent " + constituents[j].name + " out of range");
                }
                h.amplitude_ft[j] = a * feet;
                h.epoch_deg[j] = e;
                scale += h.amplitude_ft[j] * max_factor[j];
            }
            if (total <= 0.0) {
                close_tide_db();
                return fail(where + ": no constituents");
            }
            if (outside > kLossShare * total) {
                char share[16];
                std::snprintf(share, sizeof share, "%.1f%%", 100.0 * outside / total);
                lossy.push_back(s.name + " " + share);
            }
            h.scale_height_ft = std::ceil(scale * 10.0 - 1e-9) / 10.0;
            s.reference_record = -1;
            s.harmonics = static_cast<int>(harmonics.size());
            s.mean_level_ft = h.mean_level_ft;
            s.scale_top_ft = h.mean_level_ft + h.scale_height_ft;
            harmonics.push_back(h);
        } else {
            s.reference_record = rec->header.reference_station;
            s.harmonics = -1;
            if (!offset_minutes(rec->max_time_add, s.high_time_min) ||
                !offset_minutes(rec->min_time_add, s.low_time_min)) {
                close_tide_db();
                return fail(where + ": time offset not of the form hours * 100 + minutes");
            }
            // A ratio of 0 is the database's "none given".
            s.high_ratio = rec->max_level_multiply == 0.0f ? 1.0 : rec->max_level_multiply;
            s.low_ratio = rec->min_level_multiply == 0.0f ? 1.0 : rec->min_level_multiply;
            s.high_add_ft = rec->max_level_add * feet;
            s.low_add_ft = rec->min_level_add * feet;
            if (!(s.high_ratio > 0.0 && s.high_ratio < 10.0 && s.low_ratio > 0.0 && s.low_ratio < 10.0)) {
                close_tide_db();
                return fail(where + ": height ratio out of range");
            }
        }
        station_of_record[n] = static_cast<int>(stations.size());
        stations.push_back(s);
    }
    close_tide_db();

    // Offset stations: their reference, the chart's mean level and axis top.
    for (Station& s : stations) {
        if (s.reference_record < 0) continue;
        const int r = s.reference_record >= 0 && s.reference_record < static_cast<int>(station_of_record.size())
                          ? station_of_record[s.reference_record]
                          : -1;
        if (r < 0 || stations[r].reference_record >= 0) {
            return fail("station " + std::to_string(s.record) + " (" + s.name +
                        "): its reference is not a tide station with constants");
        }
        const Harmonics& h = harmonics[stations[r].harmonics];
        const double top = h.mean_level_ft + h.scale_height_ft, bottom = h.mean_level_ft - h.scale_height_ft;
        const double highest = std::max(top * s.high_ratio + s.high_add_ft, top * s.low_ratio + s.low_add_ft);
        const double lowest =
            std::min(bottom * s.high_ratio + s.high_add_ft, bottom * s.low_ratio + s.low_add_ft);
        s.mean_level_ft = h.mean_level_ft * (s.high_ratio + s.low_ratio) / 2 + (s.high_add_ft + s.low_add_ft) / 2;
        s.scale_top_ft = std::ceil(std::max(std::fabs(highest), std::fabs(lowest)) * 10.0 - 1e-9) / 10.0;
        s.harmonics = stations[r].harmonics;
        s.reference_record = r;   // from here on: the index of the reference
    }

    const char* base = std::strrchr(g_db_path, '/');
    base = base ? base + 1 : g_db_path;
    std::ostringstream out;
    out << "// Generated by generators/gen_stations.cpp from " << base << ". Do not edit:\n"
        << "// change the database or the generator and rebuild.\n"
        << "// " << stations.size() << " tide stations, " << harmonics.size() << " with constants of their own; "
        << lossy.size() << " of those lose more than 2% of their amplitude\n"
        << "// to constituents outside the model's 37:\n";
    for (const std::string& l : lossy) out << "//   " << l << "\n";
    out << "#include \"places/stations.h\"\n\n"
        << "namespace {\n\n"
        << "// Mean level, scale height (ft); amplitudes (ft) and epochs (deg) of the 37.\n"
        << "const StationHarmonics harmonics[" << harmonics.size() << "] = {\n";
    for (const Harmonics& h : harmonics) {
        out << "    {" << num(h.mean_level_ft) << ", " << num(h.scale_height_ft) << ",\n     {";
        for (int j = 0; j < kConstituentCount; ++j) out << (j ? ", " : "") << num(h.amplitude_ft[j]);
        out << "},\n     {";
        for (int j = 0; j < kConstituentCount; ++j) out << (j ? ", " : "") << num(h.epoch_deg[j]);
        out << "}},\n";
    }
    out << "};\n\n"
        << "// High and low water time offsets (min), high ratio and addition (ft), low ratio and addition.\n"
        << "const TideOffsets offsets[] = {\n";
    int offset_count = 0;
    for (Station& s : stations) {
        if (s.reference_record < 0) continue;
        out << "    {" << s.high_time_min << ", " << s.low_time_min << ", " << num(s.high_ratio) << ", "
            << num(s.high_add_ft) << ", " << num(s.low_ratio) << ", " << num(s.low_add_ft) << "},\n";
        s.record = offset_count++;   // from here on: the index of its offsets
    }
    out << "};\n\n}  // namespace\n\n"
        << "// Name, latitude and longitude (deg), the same as DDMM (west positive), zone,\n"
        << "// reference station, {harmonics, offsets, mean level, axis top}.\n"
        << "const TideStationEntry tide_stations[] = {\n";
    for (const Station& s : stations) {
        char pos[96];
        std::snprintf(pos, sizeof pos, "%.6f, %.6f, %d, %d", s.latitude, s.longitude, ddmm(s.latitude),
                      ddmm(-s.longitude));
        out << "    {" << literal(s.name) << ", " << pos << ", " << literal(s.zone) << ", " << s.reference_record
            << ", {&harmonics[" << s.harmonics << "], "
            << (s.reference_record < 0 ? std::string("nullptr") : "&offsets[" + std::to_string(s.record) + "]")
            << ", " << num(s.mean_level_ft) << ", " << num(s.scale_top_ft) << "}},\n";
    }
    out << "};\n\nconst int tide_station_count = " << stations.size() << ";\n";

    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) {
        std::remove(argv[2]);
        return fail(std::string("can't write ") + argv[2]);
    }
    std::printf("gen_stations: %zu tide stations (%zu reference, %d offset); %zu reference stations lose more "
                "than 2%% of their amplitude outside the 37 constituents\n",
                stations.size(), harmonics.size(), offset_count, lossy.size());
    return 0;
}
