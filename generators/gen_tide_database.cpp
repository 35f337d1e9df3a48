// Build-time generator of the tide stations from npm's @neaps/tide-database:
// reads the stations that generators/export_tide_database.mjs exported from
// the pinned package, the sanity-check decisions of data/tide_database_checks.tsv
// and Debian's harmonic constituent database (TCD, through libtcd: the
// constituent table the constants are matched to, and the station ids of the
// earlier list), and writes the stations as compiled tables: id, name, region,
// country, position, IANA zone, datum, units, licence, and the constants of a
// reference station or the corrections of an offset station.
//
//   gen_tide_database <stations.tsv> <checks.tsv> <harmonics.tcd> <out.cpp>
//
// Sanity checks: a reference station without constituents or without the
// datums its heights need, a zone whose standard offset disagrees with the
// longitude by more than three hours, two stations at one position. Each
// station a check flags must have its decision in the checks file (leave it
// out, give it another zone, or keep it), and each decision there must answer
// a flag. Fails (exit 1, a message naming the station) on any other value it
// can't use; writes the output only when all is well.
#include <cctz/time_zone.h>
#include <tcd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harmonics_db.h"

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
constexpr double kMetresPerFoot = 0.3048;
// A zone's standard offset may differ from the longitude's hours by this much.
constexpr double kZoneSlackHours = 3.0;
// Stations whose constituents left out weigh more than this share of their amplitude are named.
constexpr double kLossShare = 0.02;

const char* const kColumns[] = {
    "id", "name", "region", "country", "country_code", "latitude", "longitude", "timezone", "type",
    "chart_datum", "chart_datum_m", "msl_m", "source", "licence", "licence_url", "attribution",
    "reference", "height_type", "high_height", "low_height", "high_time_min", "low_time_min", "constituents",
};
constexpr int kColumnCount = sizeof kColumns / sizeof kColumns[0];
enum Column { kId, kName, kRegion, kCountry, kCountryCode, kLatitude, kLongitude, kZone, kType, kChartDatum,
              kChartDatumM, kMslM, kSource, kLicence, kLicenceUrl, kAttribution, kReference, kHeightType,
              kHighHeight, kLowHeight, kHighTime, kLowTime, kConstituents };

// Country codes of the United States and its territories: heights in feet.
const char* const kFeetCountries[] = {"US", "PR", "VI", "GU", "AS", "MP", "UM"};

// Source names the harmonic constituent table spells otherwise (upper case).
const std::pair<const char*, const char*> kAliases[] = {
    {"LAM2", "LDA2"},      {"LAMBDA2", "LDA2"},       {"RHO", "RHO1"},           {"EP2", "EPS2"},
    {"SGM", "SIG1"},       {"SIGMA1", "SIG1"},        {"THETA1", "THE1"},        {"M2KS2", "M2(KS)2"},  {"2SNMK2", "2SN(MK)2"},    {"2KMSN2", "2KM(SN)2"},    {"2MS8", "2(MS)8"},
    {"2MN8", "2(MN)8"},    {"2MLNS6", "2MNLS6"},
};

// Constituents left out: the table has no definition of them that is known to
// be the source's (the third-degree 3N2 and 3L2, T3, R3, gamma2, OO2, the
// Norwegian service's OQ2 and its M(KS)2, which it gives beside an MKS2), or
// the source's differs from the table's (TICON's M1 runs 113 degrees from
// NOAA's at the same gauges).
struct LeftOut {
    const char* name;
    const char* id_prefix;   // "" for every source
};
const LeftOut kLeftOut[] = {
    {"3N2", ""}, {"3L2", ""}, {"T3", ""}, {"R3", ""}, {"GAMMA2", ""}, {"OO2", ""}, {"OQ2_KV", ""}, {"M(KS)2", ""},
    {"M1", "ticon/"},
};

const char* g_what = "gen_tide_database";

int fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", g_what, message.c_str());
    return 1;
}

struct Term {
    int constituent;
    double amplitude_m, phase_deg;
};

struct Station {
    std::vector<std::string> f;   // the exported fields
    double latitude = 0, longitude = 0;
    std::string zone;
    bool reference = false;
    std::vector<Term> terms;
    double total_m = 0, left_out_m = 0;   // amplitude sums: all, left out
    double mean_level_m = 0, scale_height_m = 0;
    // Offset station.
    std::string height_type;
    double high_height = 0, low_height = 0;
    int high_time_min = 0, low_time_min = 0;
    int reference_index = -1;
    std::vector<std::string> flags;   // what the sanity checks found
    bool kept = true;
};

struct Decision {
    std::string action;   // "leave-out", "keep", "zone"
    std::string zone;
    std::string note;
    bool used = false;
};

std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = line.find(sep, from)) != std::string::npos; from = at + 1) out.push_back(line.substr(from, at - from));
    out.push_back(line.substr(from));
    return out;
}

bool number(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(value);
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The exported rows; "" or why not.
std::string read_rows(const char* path, std::vector<Station>& out, std::string& version, int& not_commercial) {
    std::ifstream in(path);
    if (!in) return std::string("can't open ") + path;
    std::string line;
    int line_number = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++line_number;
        const std::string where = std::string(path) + ":" + std::to_string(line_number);
        if (line.rfind("# Exported by ", 0) == 0) version = line.substr(line.find("from ") + 5, line.size() - line.find("from ") - 6);
        if (line.rfind("# left-out-not-commercial\t", 0) == 0) not_commercial = std::atoi(line.c_str() + 26);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = split(line, '\t');
        if (!header) {
            for (int c = 0; c < kColumnCount; ++c)
                if (static_cast<int>(f.size()) != kColumnCount || f[c] != kColumns[c]) return where + ": not the header of the export";
            header = true;
            continue;
        }
        if (static_cast<int>(f.size()) != kColumnCount) return where + ": " + std::to_string(f.size()) + " fields";
        out.push_back(Station{});
        out.back().f = std::move(f);
    }
    if (!header || out.empty() || version.empty() || not_commercial < 0) return std::string(path) + ": no stations";
    return "";
}

// The harmonic constituent table's index of a source's constituent name;
// -1 for one left out; -2 for a name the table doesn't know.
int table_index(const std::string& source_name, const std::string& id, const std::vector<ListedConstituent>& list) {
    std::string name = upper(source_name);
    for (const LeftOut& l : kLeftOut)
        if (name == l.name && id.rfind(l.id_prefix, 0) == 0) return -1;
    for (const auto& [from, to] : kAliases)
        if (name == from) name = to;
    for (size_t i = 0; i < list.size(); ++i)
        if (upper(list[i].name) == name) return static_cast<int>(i);
    return -2;
}

// A reference station's constituents; "" or why not.
std::string read_terms(Station& s, const std::vector<ListedConstituent>& list) {
    const std::string& text = s.f[kConstituents];
    if (text.empty()) return "";
    std::set<int> seen;
    for (const std::string& item : split(text, ',')) {
        const std::vector<std::string> p = split(item, ':');
        double a = 0, g = 0;
        if (p.size() != 3 || !number(p[1], a) || !number(p[2], g)) return "constituent \"" + item + "\" unreadable";
        if (!(a >= 0 && a < 20) || !(g >= -360 && g <= 720)) return "constituent " + item + " out of range";
        const int k = table_index(p[0], s.f[kId], list);
        if (k == -2) return "constituent " + p[0] + " is not in the harmonic constituent table";
        s.total_m += a;
        if (k == -1) {
            s.left_out_m += a;
            continue;
        }
        if (!seen.insert(k).second) return "constituent " + p[0] + " given twice";
        g = std::fmod(g, 360.0);
        s.terms.push_back({k, a, g < 0 ? g + 360 : g});
    }
    return "";
}

// The corrections of an offset station; "" or why not.
std::string read_offsets(Station& s) {
    double hh = 0, lh = 0, ht = 0, lt = 0;
    s.height_type = s.f[kHeightType];
    if (s.f[kReference].empty() || !number(s.f[kHighHeight], hh) || !number(s.f[kLowHeight], lh) ||
        !number(s.f[kHighTime], ht) || !number(s.f[kLowTime], lt))
        return "offsets unreadable";
    if (s.height_type != "ratio" && s.height_type != "fixed") return "height offsets of type \"" + s.height_type + "\"";
    if (s.height_type == "ratio" && !(hh > 0 && hh < 10 && lh > 0 && lh < 10)) return "height ratio out of range";
    if (s.height_type == "fixed" && !(std::fabs(hh) < 20 && std::fabs(lh) < 20)) return "height addition out of range";
    if (!(std::fabs(ht) < 24 * 60 && std::fabs(lt) < 24 * 60) || ht != std::floor(ht) || lt != std::floor(lt))
        return "time offset not whole minutes within a day";
    s.high_height = hh;
    s.low_height = lh;
    s.high_time_min = static_cast<int>(ht);
    s.low_time_min = static_cast<int>(lt);
    return "";
}

// A row's fields into the station; "" or why not.
std::string read_station(Station& s, const std::vector<ListedConstituent>& list) {
    if (s.f[kId].empty() || s.f[kName].empty()) return "no id or name";
    if (!number(s.f[kLatitude], s.latitude) || !number(s.f[kLongitude], s.longitude) ||
        !(std::fabs(s.latitude) <= 90 && std::fabs(s.longitude) <= 180))
        return "no position";
    s.zone = s.f[kZone];
    if (s.f[kChartDatum].empty()) s.flags.push_back("no chart datum");
    s.reference = s.f[kType] == "reference";
    if (!s.reference && s.f[kType] != "subordinate") return "of type \"" + s.f[kType] + "\"";
    if (!s.reference) return read_offsets(s);
    if (std::string problem = read_terms(s, list); !problem.empty()) return problem;
    if (s.total_m <= 0) s.flags.push_back("no constituents");
    double msl = 0, cd = 0;
    const bool datums = number(s.f[kMslM], msl) && (s.f[kChartDatum] == "MSL" || number(s.f[kChartDatumM], cd));
    if (!datums && s.total_m > 0) s.flags.push_back("no MSL or chart datum height");
    s.mean_level_m = s.f[kChartDatum] == "MSL" ? 0.0 : msl - cd;
    if (!(std::fabs(s.mean_level_m) < 30)) return "mean sea level out of range";
    return "";
}

// The standard offset of a zone in hours east (the smaller of January's and July's of 2026).
bool zone_hours_east(const std::string& name, double& hours) {
    cctz::time_zone tz;
    if (name.empty() || !cctz::load_time_zone(name, &tz)) return false;
    using std::chrono::system_clock;
    const auto jan = system_clock::from_time_t(1767225600), jul = system_clock::from_time_t(1782864000);
    hours = std::min(tz.lookup(jan).offset, tz.lookup(jul).offset) / 3600.0;
    return true;
}

// How far a zone's standard offset is from the longitude's hours, across the date line too.
double zone_disagreement_hours(double zone_hours, double longitude) {
    double d = std::fmod(zone_hours - longitude / 15.0, 24.0);
    if (d > 12) d -= 24;
    if (d < -12) d += 24;
    return std::fabs(d);
}

// Flags zones far from the longitude; "" or why the build stops (a zone the machine lacks).
std::string check_zones(std::vector<Station>& stations) {
    for (Station& s : stations) {
        double hours = 0;
        if (!zone_hours_east(s.zone, hours))
            return s.f[kId] + ": zone \"" + s.zone + "\" is not in this machine's zone database (tzdata)";
        if (zone_disagreement_hours(hours, s.longitude) > kZoneSlackHours) {
            char text[160];
            std::snprintf(text, sizeof text, "zone %s (UTC%+.1f) at longitude %.3f", s.zone.c_str(), hours, s.longitude);
            s.flags.push_back(text);
        }
    }
    return "";
}

// Flags every station that shares its position with another.
void check_positions(std::vector<Station>& stations) {
    std::map<std::pair<long, long>, std::vector<size_t>> at;
    for (size_t i = 0; i < stations.size(); ++i)
        at[{std::lround(stations[i].latitude * 1e5), std::lround(stations[i].longitude * 1e5)}].push_back(i);
    for (const auto& [pos, list] : at) {
        if (list.size() < 2) continue;
        for (size_t i : list)
            for (size_t j : list)
                if (i != j) stations[i].flags.push_back("the position of " + stations[j].f[kId]);
    }
}

// The decisions of the checks file; "" or why not.
std::string read_decisions(const char* path, std::map<std::string, Decision>& out) {
    std::ifstream in(path);
    if (!in) return std::string("can't open ") + path;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = split(line, '\t');
        const std::string where = std::string(path) + ":" + std::to_string(n);
        if (f.size() != 3 || f[2].empty()) return where + ": not id, action, note";
        Decision d{f[1], "", f[2]};
        if (d.action.rfind("zone ", 0) == 0) {
            d.zone = d.action.substr(5);
            d.action = "zone";
        }
        if (d.action != "leave-out" && d.action != "keep" && d.action != "zone") return where + ": action " + f[1];
        if (!out.emplace(f[0], d).second) return where + ": " + f[0] + " decided twice";
    }
    return "";
}

// Applies the decisions to the flagged stations; "" or why not (a flag
// without a decision, a decision without a flag, a new zone that still disagrees).
std::string apply_decisions(std::vector<Station>& stations, std::map<std::string, Decision>& decisions) {
    std::string problems;
    for (Station& s : stations) {
        const auto d = decisions.find(s.f[kId]);
        if (s.flags.empty()) continue;
        std::string found;
        for (const std::string& flag : s.flags) found += (found.empty() ? "" : "; ") + flag;
        if (d == decisions.end()) {
            problems += "\n  " + s.f[kId] + ": " + found + " (no decision in the checks file)";
            continue;
        }
        d->second.used = true;
        if (d->second.action == "leave-out") s.kept = false;
        if (d->second.action != "zone") continue;
        double hours = 0;
        if (!zone_hours_east(d->second.zone, hours) || zone_disagreement_hours(hours, s.longitude) > kZoneSlackHours)
            problems += "\n  " + s.f[kId] + ": the checks file's zone " + d->second.zone + " doesn't fit either";
        s.zone = d->second.zone;
    }
    for (const auto& [id, d] : decisions)
        if (!d.used) problems += "\n  " + id + ": a decision in the checks file, but no check flags the station";
    return problems.empty() ? "" : "the sanity checks:" + problems;
}

// Offset stations: the index of their reference (a kept reference station).
// An offset station whose reference is left out is left out with it and
// named in `cascade`. "" or why not.
std::string link_references(std::vector<Station>& stations, std::vector<std::string>& cascade) {
    std::map<std::string, int> index;
    for (size_t i = 0; i < stations.size(); ++i) index[stations[i].f[kId]] = static_cast<int>(i);
    for (Station& s : stations) {
        if (s.reference) continue;
        const auto r = index.find(s.f[kReference]);
        if (r == index.end() || !stations[r->second].reference)
            return s.f[kId] + ": its reference " + s.f[kReference] + " is not a reference station of the export";
        s.reference_index = r->second;
        if (s.kept && !stations[r->second].kept) {
            s.kept = false;
            cascade.push_back(s.f[kId] + " (reference " + s.f[kReference] + " left out)");
        }
    }
    return "";
}

// The largest node factor of each listed constituent in 1900..2100.
std::vector<double> largest_node_factors(const std::vector<ListedConstituent>& list, const DB_HEADER_PUBLIC& header) {
    std::vector<double> out(list.size(), 0.0);
    for (size_t k = 0; k < list.size(); ++k)
        for (int y = kFirstYear; y <= kLastYear; ++y) {
            double f = 0, v = 0;
            listed_factors(list[k], y - header.start_year, f, v);
            out[k] = std::max(out[k], f);
        }
    return out;
}

double round_up_tenth(double v) { return std::ceil(v * 10.0 - 1e-9) / 10.0; }

// A height as the offset station's corrections make it of a reference height.
double corrected_height(const Station& s, double h, bool high) {
    const double v = high ? s.high_height : s.low_height;
    return s.height_type == "ratio" ? h * v : h + v;
}

// The chart's Local MSL and axis top of a station, in feet.
void chart_scale(const Station& s, const std::vector<Station>& all, double& mean_ft, double& top_ft) {
    if (s.reference) {
        mean_ft = s.mean_level_m / kMetresPerFoot;
        top_ft = round_up_tenth((s.mean_level_m + s.scale_height_m) / kMetresPerFoot);
        return;
    }
    const Station& r = all[s.reference_index];
    const double top = r.mean_level_m + r.scale_height_m, bottom = r.mean_level_m - r.scale_height_m;
    double most = 0;
    for (double h : {top, bottom})
        for (bool high : {true, false}) most = std::max(most, std::fabs(corrected_height(s, h, high)));
    mean_ft = (corrected_height(s, r.mean_level_m, true) + corrected_height(s, r.mean_level_m, false)) / 2 / kMetresPerFoot;
    top_ft = round_up_tenth(most / kMetresPerFoot);
}

// The shortest text that reads back as the same float.
std::string num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<float>(v));
    std::string s = buf;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + "f";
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

bool in_feet(const std::string& country_code) {
    for (const char* c : kFeetCountries)
        if (country_code == c) return true;
    return false;
}

// The stations of the earlier list (Debian's harmonics file, tide records in
// order, ids from 1) by NOAA id: {id, "noaa/..."}.
std::vector<std::pair<int, std::string>> legacy_ids(const DB_HEADER_PUBLIC& header) {
    std::vector<std::pair<int, std::string>> out;
    auto rec = std::make_unique<TIDE_RECORD>();
    for (int n = 0; n < static_cast<int>(header.number_of_records); ++n) {
        if (read_tide_record(n, rec.get()) != n) return {};
        if (std::strstr(get_level_units(rec->level_units), "knots")) continue;
        const std::string context = rec->station_id_context, id = rec->station_id;
        out.push_back({static_cast<int>(out.size()) + 1, context == "NOS" && !id.empty() ? "noaa/" + id : ""});
    }
    return out;
}

struct Output {
    std::string version;
    int not_commercial = 0;
    std::vector<std::string> left_out;   // "id: why"
    std::vector<std::string> lossy;      // "id share"
    std::vector<std::pair<int, std::string>> legacy;
};

void write_constituents(std::ostream& out, const std::vector<const Station*>& kept) {
    out << "// Constituent (index into harmonic_constituents), amplitude (m), phase (deg).\n"
        << "const StationConstituent terms[] = {\n";
    for (const Station* s : kept)
        for (const Term& t : s->terms)
            out << "    {" << t.constituent << ", " << num(t.amplitude_m) << ", " << num(t.phase_deg) << "},\n";
    out << "    {0, 0.0f, 0.0f},\n};\n\n"
        << "// Mean level, scale height (m), constituent count, first constituent.\n"
        << "const StationHarmonics harmonics[] = {\n";
    size_t first = 0;
    for (const Station* s : kept) {
        if (!s->reference) continue;
        out << "    {" << num(s->mean_level_m) << ", " << num(s->scale_height_m) << ", " << s->terms.size()
            << ", &terms[" << first << "]},\n";
        first += s->terms.size();
    }
    out << "};\n\n";
}

void write_offsets(std::ostream& out, const std::vector<const Station*>& kept) {
    out << "// High and low water time offsets (min), high ratio and addition (m), low ratio and addition.\n"
        << "const TideOffsets offsets[] = {\n";
    for (const Station* s : kept) {
        if (s->reference) continue;
        const bool ratio = s->height_type == "ratio";
        out << "    {" << s->high_time_min << ", " << s->low_time_min << ", " << num(ratio ? s->high_height : 1.0) << ", "
            << num(ratio ? 0.0 : s->high_height) << ", " << num(ratio ? s->low_height : 1.0) << ", "
            << num(ratio ? 0.0 : s->low_height) << "},\n";
    }
    out << "    {0, 0, 1.0f, 0.0f, 1.0f, 0.0f},\n};\n\n";
}

// The distinct licences of the kept stations, and each station's.
std::vector<std::string> write_licences(std::ostream& out, const std::vector<const Station*>& kept,
                                        std::map<const Station*, int>& of) {
    std::vector<std::string> keys;
    out << "}  // namespace\n\n// Source, licence, its terms, the credit to show.\n"
        << "const StationLicence station_licences[] = {\n";
    for (const Station* s : kept) {
        const std::string key = literal(s->f[kSource]) + ", " + literal(s->f[kLicence]) + ", " +
                                literal(s->f[kLicenceUrl]) + ", " + literal(s->f[kAttribution]);
        auto at = std::find(keys.begin(), keys.end(), key);
        if (at == keys.end()) {
            out << "    {" << key << "},\n";
            at = keys.insert(keys.end(), key);
        }
        of[s] = static_cast<int>(at - keys.begin());
    }
    out << "};\nconst int station_licence_count = " << keys.size() << ";\n\n";
    return keys;
}

void write_stations(std::ostream& out, const std::vector<const Station*>& kept, const std::vector<Station>& all,
                    const std::map<const Station*, int>& licence) {
    std::map<const Station*, int> index, harmonics, offset;
    for (const Station* s : kept) {
        index[s] = static_cast<int>(index.size());
        if (s->reference) harmonics[s] = static_cast<int>(harmonics.size());
        else offset[s] = static_cast<int>(offset.size());
    }
    out << "// Id, name, region, country and its code, latitude and longitude (deg), the\n"
        << "// same as DDMM (west positive), zone, datum, units, licence, reference,\n"
        << "// {harmonics, offsets, chart mean level, chart axis top (ft)}.\n"
        << "const TideStationEntry tide_stations[] = {\n";
    for (const Station* s : kept) {
        const Station* ref = s->reference ? s : &all[s->reference_index];
        double mean_ft = 0, top_ft = 0;
        chart_scale(*s, all, mean_ft, top_ft);
        char pos[96];
        std::snprintf(pos, sizeof pos, "%.6f, %.6f, %d, %d", s->latitude, s->longitude, ddmm(s->latitude), ddmm(-s->longitude));
        out << "    {" << literal(s->f[kId]) << ", " << literal(s->f[kName]) << ", " << literal(s->f[kRegion]) << ", "
            << literal(s->f[kCountry]) << ", " << literal(s->f[kCountryCode]) << ", " << pos << ", " << literal(s->zone)
            << ", " << literal(s->f[kChartDatum]) << ", "
            << (in_feet(s->f[kCountryCode]) ? "TideUnit::feet" : "TideUnit::metres") << ", " << licence.at(s) << ", "
            << (s->reference ? -1 : index.at(ref)) << ", {&harmonics[" << harmonics.at(ref) << "], "
            << (s->reference ? std::string("nullptr") : "&offsets[" + std::to_string(offset.at(s)) + "]") << ", "
            << num(mean_ft) << ", " << num(top_ft) << "}},\n";
    }
    out << "};\nconst int tide_station_count = " << kept.size() << ";\n\n";
}

void write_legacy(std::ostream& out, const Output& o, const std::vector<const Station*>& kept) {
    std::map<std::string, int> index;
    for (size_t i = 0; i < kept.size(); ++i) index[kept[i]->f[kId]] = static_cast<int>(i);
    int found = 0;
    out << "// The earlier list's ids: id, index of the same NOAA station (-1: none), its NOAA id.\n"
        << "const LegacyStationId legacy_station_ids[] = {\n";
    for (const auto& [id, noaa] : o.legacy) {
        const auto at = index.find(noaa);
        found += at != index.end();
        out << "    {" << id << ", " << (at == index.end() ? -1 : at->second) << ", " << literal(noaa) << "},\n";
    }
    out << "};\nconst int legacy_station_id_count = " << o.legacy.size() << ";  // " << found << " found\n";
}

void write_head(std::ostream& out, const Output& o, size_t kept) {
    out << "// Generated by generators/gen_tide_database.cpp from " << o.version << ". Do not edit:\n"
        << "// change the data, data/tide_database_checks.tsv or the generator and rebuild.\n"
        << "// " << kept << " tide stations; " << o.not_commercial
        << " left out as not for commercial use; left out by the sanity checks:\n";
    for (const std::string& l : o.left_out) out << "//   " << l << "\n";
    out << "// " << o.lossy.size() << " reference stations lose more than 2% of their amplitude to constituents left out:\n";
    for (const std::string& l : o.lossy) out << "//   " << l << "\n";
    out << "#include \"places/stations.h\"\n\nnamespace {\n\n";
}

std::string generated_text(const std::vector<Station>& all, const Output& o) {
    std::vector<const Station*> kept;
    for (const Station& s : all)
        if (s.kept) kept.push_back(&s);
    std::ostringstream out;
    std::map<const Station*, int> licence;
    write_head(out, o, kept.size());
    write_constituents(out, kept);
    write_offsets(out, kept);
    write_licences(out, kept, licence);
    write_stations(out, kept, all, licence);
    write_legacy(out, o, kept);
    return out.str();
}

// Reads and checks every station; "" or why not.
std::string load(const char* tsv, const char* checks, const DB_HEADER_PUBLIC& header, std::vector<Station>& stations,
                 Output& o) {
    std::vector<ListedConstituent> list;
    std::map<std::string, Decision> decisions;
    if (std::string p = harmonic_constituent_list(header, list); !p.empty()) return p;
    if (std::string p = read_rows(tsv, stations, o.version, o.not_commercial); !p.empty()) return p;
    if (std::string p = read_decisions(checks, decisions); !p.empty()) return p;
    std::sort(stations.begin(), stations.end(), [](const Station& a, const Station& b) { return a.f[kId] < b.f[kId]; });
    for (size_t i = 0; i < stations.size(); ++i) {
        if (std::string p = read_station(stations[i], list); !p.empty()) return stations[i].f[kId] + ": " + p;
        if (i > 0 && stations[i].f[kId] == stations[i - 1].f[kId]) return stations[i].f[kId] + ": listed twice";
    }
    if (std::string p = check_zones(stations); !p.empty()) return p;
    check_positions(stations);
    if (std::string p = apply_decisions(stations, decisions); !p.empty()) return p;
    for (const Station& s : stations)
        if (!s.kept) o.left_out.push_back(s.f[kId] + ": " + decisions.at(s.f[kId]).note);
    if (std::string p = link_references(stations, o.left_out); !p.empty()) return p;
    const std::vector<double> most = largest_node_factors(list, header);
    for (Station& s : stations) {
        for (const Term& t : s.terms) s.scale_height_m += t.amplitude_m * most[t.constituent];
        if (s.kept && s.reference && s.left_out_m > kLossShare * s.total_m) {
            char share[96];
            std::snprintf(share, sizeof share, " %.1f%%", 100.0 * s.left_out_m / s.total_m);
            o.lossy.push_back(s.f[kId] + share);
        }
    }
    o.legacy = legacy_ids(header);
    return o.legacy.empty() ? "can't read the earlier list's stations from the harmonics file" : "";
}

bool write_file(const char* path, const std::string& text) {
    const std::string tmp = std::string(path) + ".tmp";
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << text;
    f.close();
    if (f && std::rename(tmp.c_str(), path) == 0) return true;
    std::remove(tmp.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: gen_tide_database <stations.tsv> <checks.tsv> <harmonics.tcd> <out.cpp>\n");
        return 2;
    }
    if (const std::string problem = open_harmonics(argv[3]); !problem.empty()) return fail(std::string(argv[3]) + ": " + problem);
    std::vector<Station> stations;
    Output o;
    const std::string problem = load(argv[1], argv[2], get_tide_db_header(), stations, o);
    close_tide_db();
    if (!problem.empty()) return fail(problem);
    const std::string text = generated_text(stations, o);
    if (!write_file(argv[4], text)) return fail(std::string("can't write ") + argv[4]);
    size_t kept = 0;
    for (const Station& s : stations) kept += s.kept;
    std::printf("gen_tide_database: %zu tide stations of %s; %zu left out by the sanity checks, %d as not for "
                "commercial use; %zu reference stations lose more than 2%% of their amplitude to constituents left out\n",
                kept, o.version.c_str(), o.left_out.size(), o.not_commercial, o.lossy.size());
    return 0;
}
