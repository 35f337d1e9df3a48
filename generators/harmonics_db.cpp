// Opening a harmonic constituent database (TCD) for the generators.
#include "harmonics_db.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Names the database spells differently from the constituent table.
struct Alias {
    const char* table_name;
    const char* database_name;
};
constexpr Alias kAliases[] = {
    {"LAM2", "LDA2"},
};

// Constituents of other sources that the database lacks, as sums of its own:
// the name, the published speed (deg/h) and the terms. MA2 and MB2 are M2
// moved by the solar year; MSQM and MTM the long-period sums; SA_KV and S1_KV
// the annual and solar diurnal waves referred as the hydrographic services'
// standard list refers them (the annual one to the solar perigee, h - p1; the
// solar diurnal half a turn on), ALPHA2 that list's alpha2 (2T - 2s + h - p1 + 180).
// The solar perigee p1 is T2 - S2 + SA.
struct Derived {
    const char* name;
    double speed_deg_per_hour;
    struct Term {
        const char* name;
        int multiple;
    } terms[3];
    double constant_deg;
};
constexpr Derived kDerived[] = {
    {"MA2", 28.9430356, {{"M2", 1}, {"SA", -1}}, 0.0},
    {"MB2", 29.0251728, {{"M2", 1}, {"SA", 1}}, 0.0},
    {"MSQM", 2.1139288, {{"MF", 1}, {"MSF", 1}}, 0.0},
    {"MTM", 1.6424078, {{"MF", 1}, {"MM", 1}}, 0.0},
    {"SA_KV", 0.0410667, {{"S2", 1}, {"T2", -1}}, 0.0},
    {"S1_KV", 15.0, {{"S1", 1}}, 180.0},
    {"ALPHA2", 28.9430376, {{"M2", 1}, {"S2", -1}, {"T2", 1}}, 180.0},
};
// A derived speed agrees with the published one to this many deg/h.
constexpr double kDerivedSpeedTolerance = 2e-6;

// The database index of a constituent by its own name; -1 when it has none.
int database_index(const char* name, const DB_HEADER_PUBLIC& header) {
    for (int i = 0; i < static_cast<int>(header.constituents); ++i)
        if (std::strcmp(get_constituent(i), name) == 0) return i;
    return -1;
}

// A derived constituent from the database's; "" or why not.
std::string derive(const Derived& d, const DB_HEADER_PUBLIC& header, ListedConstituent& c) {
    c = {d.name, 0.0, {}, d.constant_deg};
    double speed = 0.0;
    for (const Derived::Term& t : d.terms) {
        if (!t.name) break;
        const int i = database_index(t.name, header);
        if (i < 0) return std::string("no constituent ") + t.name + " to derive " + d.name + " from";
        c.terms.push_back({i, t.multiple});
        speed += t.multiple * get_speed(i);
    }
    c.speed_deg_per_hour = speed;
    if (std::fabs(speed - d.speed_deg_per_hour) > kDerivedSpeedTolerance) {
        char msg[160];
        std::snprintf(msg, sizeof msg, "%s derived runs at %.7f deg/h, published %.7f", d.name, speed,
                      d.speed_deg_per_hour);
        return msg;
    }
    return "";
}

// "" when the file starts with a [VERSION] line and names a header size
// that fits it.
std::string header_problem(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "can't open the file";
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.rfind("[VERSION]", 0) != 0) return "not a TCD file (no [VERSION] line at the start)";
    const std::string key = "\n[HEADER SIZE] = ";
    const size_t at = head.find(key);
    const long size = at == std::string::npos ? 0 : std::strtol(head.c_str() + at + key.size(), nullptr, 10);
    in.clear();
    in.seekg(0, std::ios::end);
    if (size <= 0 || size > static_cast<long>(in.tellg())) return "not a TCD file (no valid [HEADER SIZE])";
    return "";
}

}  // namespace

const char* database_name(const char* table_name) {
    for (const Alias& a : kAliases)
        if (std::strcmp(a.table_name, table_name) == 0) return a.database_name;
    return table_name;
}

std::string open_harmonics(const char* path) {
    if (std::string problem = header_problem(path); !problem.empty()) return problem;
    std::vector<char> writable(path, path + std::strlen(path) + 1);
    if (!open_tide_db(writable.data())) return "libtcd can't read the file";
    return "";
}

int constituent_index(const char* table_name, const DB_HEADER_PUBLIC& header) {
    return database_index(database_name(table_name), header);
}

std::string harmonic_constituent_list(const DB_HEADER_PUBLIC& header, std::vector<ListedConstituent>& list) {
    list.clear();
    for (int i = 0; i < static_cast<int>(header.constituents); ++i)
        list.push_back({get_constituent(i), get_speed(i), {{i, 1}}, 0.0});
    for (const Derived& d : kDerived) {
        if (database_index(d.name, header) >= 0) return std::string("the database has a ") + d.name + " of its own";
        ListedConstituent c;
        if (std::string problem = derive(d, header, c); !problem.empty()) return problem;
        list.push_back(std::move(c));
    }
    return "";
}

void listed_factors(const ListedConstituent& c, int year_index, double& node_factor, double& v0_u_deg) {
    node_factor = 1.0;
    v0_u_deg = c.constant_deg;
    for (const auto& [index, multiple] : c.terms) {
        node_factor *= std::pow(get_node_factor(index, year_index), std::abs(multiple));
        v0_u_deg += multiple * double{get_equilibrium(index, year_index)};
    }
    v0_u_deg = std::fmod(v0_u_deg, 360.0);
    if (v0_u_deg < 0.0) v0_u_deg += 360.0;
}
