// Build-time generator of the constituents' yearly factors: reads a harmonic
// constituent database (TCD, through libtcd) and writes, for every year the
// tide can be predicted for, the node factor x 1000 and the equilibrium
// argument V0+u in tenths of a degree of the 37 constituents of
// src/predict/constituents.cpp, in that table's order; and the harmonic
// constituent table of the tide stations: every constituent of the database
// and the few derived from them (harmonics_db.cpp), with the node factor and
// V0+u of every year as the database keeps them (floats).
//
//   gen_tide_years <harmonics.tcd> <out.cpp>
//
// Fails (exit 1, a message naming the constituent or year) when the database
// lacks a constituent, a year or a plausible value, or when its 1994 values
// stray from the constituent table by more than one in the last digit.
// Writes the output only when all is well.
//
// - Matching: by name; the database calls LAM2 `LDA2` (it also has a `2MN2` at
//   L2's speed, which is not L2). Each speed must agree with the table's to 1e-6
//   deg/h (the database has M6 86.9523126 and M8 115.9364169 where the table has
//   86.9523127 and 115.9364166).
// - Conventions: the database's own, those of the constituent table: V0 for 00:00
//   UTC on 1 January of the year, u and the node factor for the middle of the
//   year. The database keeps node factors to four decimals and arguments to two;
//   the stored decimal is rounded half up to three decimals and to tenths.
// - 1994 as a check: every value must be within one in the last digit of the
//   constituent table, or the build stops. The database gives the table's node
//   factors except OO1 (0.6876, 688 against 689) and the table's arguments except
//   seven that differ by one tenth (N2 3349, J1 3250, MM 3031, Q1 3130, 2MK3 1779,
//   K2 2154, M8 319 against 3350, 3249, 3030, 3131, 1780, 2153, 320): the table
//   was computed independently and no rounding of the database's values gives all
//   of it. The program keeps the table for 1994 (`constituent_year`).
// - Stops the build: a file that doesn't start like a TCD (libtcd itself would
//   abort on a header without a size) or that libtcd can't read, a database that
//   doesn't cover 1900..2100, a missing constituent, a speed that differs, a node
//   factor outside 0..3 or an argument outside 0..360 or with more decimals than
//   the database keeps, a 1994 value off as above.
#include <tcd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harmonics_db.h"
#include "predict/constituent_years.h"
#include "predict/constituents.h"
#include "predict/harmonic_constituents.h"

namespace {

// The year whose factors the constituent table holds.
constexpr int kTableYear = 1994;
// Speeds of the database and the table agree to this many degrees per hour.
constexpr double kSpeedTolerance = 1e-6;

const char* g_db_path = "";

// Returns 1 after printing "gen_tide_years: path: message" on stderr.
int fail(const std::string& message) {
    std::fprintf(stderr, "gen_tide_years: %s: %s\n", g_db_path, message.c_str());
    return 1;
}

// The database keeps node factors to four decimals and equilibrium arguments
// to two (held as floats). Recovers that decimal value as an integer of
// 10^-decimals, or returns false when the value lies off that grid.
bool stored_decimal(double value, int decimals, long& scaled) {
    const double x = value * std::pow(10.0, decimals);
    scaled = std::lround(x);
    return std::fabs(x - static_cast<double>(scaled)) < 0.01;
}

// Node factor x 1000: the stored four decimals rounded half up.
bool node_factor_x1000(double nf, int& out) {
    long n4;
    if (!std::isfinite(nf) || nf <= 0.0 || nf >= 3.0 || !stored_decimal(nf, 4, n4)) return false;
    out = static_cast<int>((n4 + 5) / 10);
    return true;
}

// V0+u in tenths of a degree, 0..3599: the stored two decimals rounded half up.
bool v0_u_tenth_deg(double deg, int& out) {
    long c;
    if (!std::isfinite(deg) || deg < 0.0 || deg > 360.0 || !stored_decimal(deg, 2, c)) return false;
    out = static_cast<int>(((c + 5) / 10) % 3600);
    return true;
}

// Difference of two angles in tenths of a degree, -1800..1799.
int angle_difference_tenths(int a, int b) {
    int d = (a - b) % 3600;
    if (d < -1800) d += 3600;
    if (d >= 1800) d -= 3600;
    return d;
}

// The database index of each constituent of the table, matched by name and
// checked by its speed. "" or the reason (the database is left open).
std::string match_constituents(const DB_HEADER_PUBLIC& header, int (&index)[kConstituentCount]) {
    for (int j = 0; j < kConstituentCount; ++j) {
        const Constituent& c = constituents[j];
        const char* name = database_name(c.name);
        index[j] = constituent_index(c.name, header);
        if (index[j] < 0) return std::string("no constituent ") + name + " (" + c.name + ")";
        const double speed = get_speed(index[j]);
        if (std::fabs(speed - c.speed_deg_per_hour) > kSpeedTolerance) {
            char msg[160];
            std::snprintf(msg, sizeof msg, "%s runs at %.7f deg/h, the table's at %.7f", name, speed,
                          c.speed_deg_per_hour);
            return msg;
        }
    }
    return "";
}

// Every year's node factors and arguments of the matched constituents. ""
// or the reason.
std::string read_years(const int (&index)[kConstituentCount], int first_db_year, std::vector<ConstituentYear>& years) {
    years.assign(kTideYearCount, ConstituentYear{});
    for (int y = kFirstTideYear; y <= kLastTideYear; ++y) {
        ConstituentYear& cy = years[y - kFirstTideYear];
        for (int j = 0; j < kConstituentCount; ++j) {
            const double nf = get_node_factor(index[j], y - first_db_year);
            const double eq = get_equilibrium(index[j], y - first_db_year);
            int n = 0, e = 0;
            if (!node_factor_x1000(nf, n) || !v0_u_tenth_deg(eq, e)) {
                char msg[160];
                std::snprintf(msg, sizeof msg, "%s of %d: node factor %.6f, equilibrium argument %.4f deg out of range",
                              constituents[j].name, y, nf, eq);
                return msg;
            }
            cy.node_factor_x1000[j] = static_cast<int16_t>(n);
            cy.v0_u_tenth_deg[j] = static_cast<int16_t>(e);
        }
    }
    return "";
}

// The table's year is the check that names, epoch and units line up: ""
// when it agrees with the constituent table, else the reason.
std::string check_table_year(const std::vector<ConstituentYear>& years) {
    const ConstituentYear& check = years[kTableYear - kFirstTideYear];
    for (int j = 0; j < kConstituentCount; ++j) {
        const Constituent& c = constituents[j];
        const int dn = check.node_factor_x1000[j] - c.node_factor_x1000;
        const int de = angle_difference_tenths(check.v0_u_tenth_deg[j], c.v0_u_tenth_deg);
        if (std::abs(dn) > 1 || std::abs(de) > 1) {
            char msg[200];
            std::snprintf(msg, sizeof msg, "%s of %d: node factor %d, V0+u %d; the constituent table has %d, %d",
                          c.name, kTableYear, check.node_factor_x1000[j], check.v0_u_tenth_deg[j],
                          c.node_factor_x1000, c.v0_u_tenth_deg);
            return msg;
        }
    }
    return "";
}

// The generated source of the years.
std::string years_source(const std::vector<ConstituentYear>& years) {
    const char* base = std::strrchr(g_db_path, '/');
    base = base ? base + 1 : g_db_path;
    std::ostringstream out;
    out << "// Generated by generators/gen_tide_years.cpp from " << base << ". Do not edit:\n"
        << "// change the database or the generator and rebuild.\n"
        << "#include \"predict/constituent_years.h\"\n\n"
        << "// Per year: node factors x 1000, then V0+u in tenths of a degree, in the\n"
        << "// order of the constituent table.\n"
        << "extern const ConstituentYear harmonics_constituent_years[kTideYearCount];\n"
        << "const ConstituentYear harmonics_constituent_years[kTideYearCount] = {\n";
    for (int y = kFirstTideYear; y <= kLastTideYear; ++y) {
        const ConstituentYear& cy = years[y - kFirstTideYear];
        out << "    /* " << y << " */ {{";
        for (int j = 0; j < kConstituentCount; ++j) out << (j ? ", " : "") << cy.node_factor_x1000[j];
        out << "},\n                {";
        for (int j = 0; j < kConstituentCount; ++j) out << (j ? ", " : "") << cy.v0_u_tenth_deg[j];
        out << "}},\n";
    }
    out << "};\n";
    return out.str();
}

// The shortest text that reads back as the same float.
std::string float_text(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<float>(v));
    std::string s = buf;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + "f";
}

// The generated source of the harmonic constituent table: every constituent
// of the database and those derived from it, with the factors of every year
// as the database keeps them. "" or why not.
std::string harmonic_table_source(const DB_HEADER_PUBLIC& header, std::string& text) {
    std::vector<ListedConstituent> list;
    if (std::string problem = harmonic_constituent_list(header, list); !problem.empty()) return problem;
    std::ostringstream out;
    out << "\n#include \"predict/harmonic_constituents.h\"\n\n"
        << "// The harmonic constituent table: name and speed (deg/h).\n"
        << "const HarmonicConstituent harmonic_constituents[] = {\n";
    char speed[40];
    for (const ListedConstituent& c : list) {
        std::snprintf(speed, sizeof speed, "%.7f", c.speed_deg_per_hour);
        out << "    {\"" << c.name << "\", " << speed << "},\n";
    }
    out << "};\nconst int harmonic_constituent_count = " << list.size() << ";\n\n"
        << "// Per year, per constituent: node factor and V0+u (deg).\n"
        << "extern const ConstituentFactors harmonic_factor_table[];\n"
        << "const ConstituentFactors harmonic_factor_table[] = {\n";
    for (int y = kFirstTideYear; y <= kLastTideYear; ++y) {
        out << "    // " << y << "\n";
        for (const ListedConstituent& c : list) {
            double f = 0.0, v = 0.0;
            listed_factors(c, y - header.start_year, f, v);
            if (!(f > 0.0 && f < 3.0)) return c.name + " of " + std::to_string(y) + ": node factor out of range";
            out << "    {" << float_text(f) << ", " << float_text(v) << "},\n";
        }
    }
    out << "};\n";
    text = out.str();
    return "";
}

// Writes `text` to `path` through a temporary file renamed over it. 0, or 1
// with the message printed.
int write_whole(const char* path, const std::string& text) {
    const std::string tmp = std::string(path) + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << text;
        f.close();
        if (!f) {
            std::remove(tmp.c_str());
            std::fprintf(stderr, "gen_tide_years: can't write %s\n", path);
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), path) != 0) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "gen_tide_years: can't write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_tide_years <harmonics.tcd> <out.cpp>\n");
        return 2;
    }
    g_db_path = argv[1];

    if (const std::string problem = open_harmonics(g_db_path); !problem.empty()) return fail(problem);
    const DB_HEADER_PUBLIC header = get_tide_db_header();
    const int first_db_year = header.start_year;
    const int last_db_year = header.start_year + static_cast<int>(header.number_of_years) - 1;
    std::string problem, harmonic_table;
    int index[kConstituentCount];
    std::vector<ConstituentYear> years;
    if (first_db_year > kFirstTideYear || last_db_year < kLastTideYear)
        problem = "holds the years " + std::to_string(first_db_year) + ".." + std::to_string(last_db_year) + "; " +
                  std::to_string(kFirstTideYear) + ".." + std::to_string(kLastTideYear) + " are needed";
    if (problem.empty()) problem = match_constituents(header, index);
    if (problem.empty()) problem = read_years(index, first_db_year, years);
    if (problem.empty()) problem = harmonic_table_source(header, harmonic_table);
    close_tide_db();
    if (problem.empty()) problem = check_table_year(years);
    if (!problem.empty()) return fail(problem);
    return write_whole(argv[2], years_source(years) + harmonic_table);
}
