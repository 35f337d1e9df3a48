// Build-time generator of the constituents' yearly factors: reads a harmonic
// constituent database (TCD, through libtcd) and writes, for every year the
// tide can be predicted for, the node factor x 1000 and the equilibrium
// argument V0+u in tenths of a degree of the 37 constituents of
// src/predict/constituents.cpp, in that table's order; and the harmonic
// constituent table of the tide stations: every constituent of the database
// and the few derived from them (harmonics_db.cpp), with the node factor and
// V0+u of every year as the database keeps them.
//
//   gen_tide_years <harmonics.tcd> <out.cpp>
//
// Fails (exit 1, a message naming the constituent or year) when the database
// lacks a constituent, a year or a plausible value, or when its 1994 values
// stray from the constituent table by more than one in the last digit.
// Writes the output only when all is well.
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

// The database index of each constituent of the table, matched by name, each
// checked for its speed. "" or why not.
std::string table_indexes(const DB_HEADER_PUBLIC& header, int (&index)[kConstituentCount]) {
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

// The table's constituents of every year. "" or why not.
std::string table_years(const DB_HEADER_PUBLIC& header, const int (&index)[kConstituentCount],
                        std::vector<ConstituentYear>& years) {
    years.assign(kTideYearCount, ConstituentYear{});
    for (int y = kFirstTideYear; y <= kLastTideYear; ++y) {
        ConstituentYear& cy = years[y - kFirstTideYear];
        for (int j = 0; j < kConstituentCount; ++j) {
            const double nf = get_node_factor(index[j], y - header.start_year);
            const double eq = get_equilibrium(index[j], y - header.start_year);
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

// The table's year is the check that names, epoch and units line up. "" or why not.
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

// The shortest text that reads back as the same float.
std::string float_text(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<float>(v));
    std::string s = buf;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + "f";
}

void write_table_years(std::ostream& out, const std::vector<ConstituentYear>& years) {
    out << "// Per year: node factors x 1000, then V0+u in tenths of a degree, in the\n"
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
    out << "};\n\n";
}

// Every constituent of the database and those derived from it, with the
// factors of every year as the database keeps them. "" or why not.
std::string write_harmonic_table(std::ostream& out, const DB_HEADER_PUBLIC& header) {
    std::vector<ListedConstituent> list;
    if (std::string problem = harmonic_constituent_list(header, list); !problem.empty()) return problem;
    out << "// The harmonic constituent table: name and speed (deg/h).\n"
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
    return "";
}

// Writes `text` to `path` through a temporary file. False when it can't.
bool write_file(const char* path, const std::string& text) {
    const std::string tmp = std::string(path) + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << text;
        f.close();
        if (!f) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// The whole generated file; "" or why not.
std::string generate(const DB_HEADER_PUBLIC& header, std::string& text) {
    const int last_db_year = header.start_year + static_cast<int>(header.number_of_years) - 1;
    if (header.start_year > kFirstTideYear || last_db_year < kLastTideYear)
        return "holds the years " + std::to_string(header.start_year) + ".." + std::to_string(last_db_year) + "; " +
               std::to_string(kFirstTideYear) + ".." + std::to_string(kLastTideYear) + " are needed";
    int index[kConstituentCount];
    std::vector<ConstituentYear> years;
    if (std::string p = table_indexes(header, index); !p.empty()) return p;
    if (std::string p = table_years(header, index, years); !p.empty()) return p;
    if (std::string p = check_table_year(years); !p.empty()) return p;
    const char* base = std::strrchr(g_db_path, '/');
    base = base ? base + 1 : g_db_path;
    std::ostringstream out;
    out << "// Generated by generators/gen_tide_years.cpp from " << base << ". Do not edit:\n"
        << "// change the database or the generator and rebuild.\n"
        << "#include \"predict/constituent_years.h\"\n"
        << "#include \"predict/harmonic_constituents.h\"\n\n";
    write_table_years(out, years);
    if (std::string p = write_harmonic_table(out, header); !p.empty()) return p;
    text = out.str();
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_tide_years <harmonics.tcd> <out.cpp>\n");
        return 2;
    }
    g_db_path = argv[1];
    if (const std::string problem = open_harmonics(g_db_path); !problem.empty()) return fail(problem);
    std::string text;
    const std::string problem = generate(get_tide_db_header(), text);
    close_tide_db();
    if (!problem.empty()) return fail(problem);
    if (!write_file(argv[2], text)) {
        std::fprintf(stderr, "gen_tide_years: can't write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
