// The yearly node factors and equilibrium arguments: the generated 1994 row
// against the constituent table, other years against the standard nodal
// formulas and mean longitudes computed here (the generator's refusals are
// in tests/generators/).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <tcd.h>

#include "predict/constituent_years.h"
#include "predict/constituents.h"
#include "predict/harmonic_constituents.h"

namespace {

int index_of(const char* name) {
    for (int j = 0; j < kConstituentCount; ++j)
        if (std::strcmp(constituents[j].name, name) == 0) return j;
    ADD_FAILURE() << "no constituent " << name;
    return 0;
}

// Difference of two angles in tenths of a degree, -1800..1799.
int angle_difference_tenths(int a, int b) {
    int d = (a - b) % 3600;
    if (d < -1800) d += 3600;
    if (d >= 1800) d -= 3600;
    return d;
}

// Julian centuries from J2000.0 to 00:00 UT of 1 January of `year` plus `days`.
double centuries_since_j2000(int year, double days) {
    const int y = year - 1;   // days from 2000-01-01 00:00 to year-01-01 00:00
    const long d = 365L * (y - 1999) + (y / 4 - 1999 / 4) - (y / 100 - 1999 / 100) + (y / 400 - 1999 / 400);
    return (static_cast<double>(d) + days - 0.5) / 36525.0;
}

double deg_to_rad(double deg) { return deg * std::acos(-1.0) / 180.0; }

double wrap_deg(double deg) {
    deg = std::fmod(deg, 360.0);
    return deg < 0.0 ? deg + 360.0 : deg;
}

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

TEST(ConstituentYears, Year1994IsTheConstituentTableAndTheDatabaseAgreesWithIt) {
    const ConstituentYear& used = constituent_year(1994);
    const ConstituentYear& db = database_constituent_year(1994);
    const int oo1 = index_of("OO1");
    for (int j = 0; j < kConstituentCount; ++j) {
        const Constituent& c = constituents[j];
        EXPECT_EQ(used.node_factor_x1000[j], c.node_factor_x1000) << c.name;
        EXPECT_EQ(used.v0_u_tenth_deg[j], c.v0_u_tenth_deg) << c.name;
        // OO1's database value is 0.6876, which rounds to 688; the table has 689.
        EXPECT_EQ(db.node_factor_x1000[j], c.node_factor_x1000 - (j == oo1 ? 1 : 0)) << c.name;
        // The database's arguments were computed independently of the table's:
        // they agree to the last digit of the table.
        EXPECT_LE(std::abs(angle_difference_tenths(db.v0_u_tenth_deg[j], c.v0_u_tenth_deg)), 1) << c.name;
    }
}

TEST(ConstituentYears, NodeFactorsFollowTheNodalFormulas) {
    // Schureman's series in N, the longitude of the Moon's ascending node at
    // the middle of the year.
    const int m2 = index_of("M2"), k1 = index_of("K1"), o1 = index_of("O1");
    for (int year : {1900, 1913, 1937, 1950, 1969, 1994, 2007, 2026, 2045, 2071, 2100}) {
        const double t = centuries_since_j2000(year, leap(year) ? 183.0 : 182.5);
        const double n = deg_to_rad(125.04452 - 1934.136261 * t);
        const double f_m2 = 1.0004 - 0.0373 * std::cos(n) + 0.0002 * std::cos(2 * n);
        const double f_k1 = 1.0060 + 0.1150 * std::cos(n) - 0.0088 * std::cos(2 * n) + 0.0006 * std::cos(3 * n);
        const double f_o1 = 1.0089 + 0.1871 * std::cos(n) - 0.0147 * std::cos(2 * n) + 0.0014 * std::cos(3 * n);
        const ConstituentYear& cy = constituent_year(year);
        EXPECT_NEAR(cy.node_factor_x1000[m2], f_m2 * 1000.0, 1.0) << year;
        EXPECT_NEAR(cy.node_factor_x1000[k1], f_k1 * 1000.0, 1.0) << year;
        EXPECT_NEAR(cy.node_factor_x1000[o1], f_o1 * 1000.0, 1.0) << year;
    }
}

TEST(ConstituentYears, ArgumentsFollowTheMeanLongitudesAtTheStartOfTheYear) {
    // At 00:00 UT of 1 January: SA's argument is h, the Sun's mean longitude;
    // M2's is 2(h - s) plus u = -2.14 sin N for the middle of the year; the
    // solar S constituents are fixed.
    const int sa = index_of("SA"), m2 = index_of("M2"), s1 = index_of("S1"), s2 = index_of("S2");
    for (int year : {1900, 1901, 1950, 1993, 1995, 2000, 2026, 2027, 2099, 2100}) {
        const double t = centuries_since_j2000(year, 0.0);
        const double h = 280.46646 + 36000.76983 * t;
        const double s = 218.3164477 + 481267.88123421 * t;
        const double t_mid = centuries_since_j2000(year, leap(year) ? 183.0 : 182.5);
        const double u_m2 = -2.14 * std::sin(deg_to_rad(125.04452 - 1934.136261 * t_mid));
        const ConstituentYear& cy = constituent_year(year);
        const int sa_expected = static_cast<int>(std::lround(wrap_deg(h) * 10.0));
        const int m2_expected = static_cast<int>(std::lround(wrap_deg(2.0 * (h - s) + u_m2) * 10.0));
        EXPECT_LE(std::abs(angle_difference_tenths(cy.v0_u_tenth_deg[sa], sa_expected)), 1) << year;
        EXPECT_LE(std::abs(angle_difference_tenths(cy.v0_u_tenth_deg[m2], m2_expected)), 2) << year;
        EXPECT_EQ(cy.v0_u_tenth_deg[s1], 1800) << year;
        EXPECT_EQ(cy.v0_u_tenth_deg[s2], 0) << year;
        EXPECT_EQ(cy.node_factor_x1000[s2], 1000) << year;
    }
}

TEST(ConstituentYears, YearsOutsideTheRangeGetTheNearerEnd) {
    EXPECT_EQ(&constituent_year(1899), &constituent_year(1900));
    EXPECT_EQ(&constituent_year(-5), &constituent_year(1900));
    EXPECT_EQ(&constituent_year(2101), &constituent_year(2100));
    EXPECT_NE(&constituent_year(1900), &constituent_year(1901));
}

// The harmonic constituent table of the tide stations: the harmonics file's
// own constituents as libtcd reads them, in its order and with its values;
// the derived ones as sums of them (MA2 = M2 - SA, SA_KV = S2 - T2, alpha2 =
// M2 - S2 + T2 + 180 degrees), for years across the range.
TEST(HarmonicConstituents, TheTableIsTheHarmonicsFilesAndItsDerivedConstituents) {
    std::string path = QB_HARMONICS_TCD;
    ASSERT_TRUE(open_tide_db(path.data()));
    const DB_HEADER_PUBLIC h = get_tide_db_header();
    ASSERT_EQ(harmonic_constituent_count, static_cast<int>(h.constituents) + 7);
    const auto index = [](const char* name) {
        for (int k = 0; k < harmonic_constituent_count; ++k)
            if (std::strcmp(harmonic_constituents[k].name, name) == 0) return k;
        ADD_FAILURE() << "no " << name;
        return 0;
    };
    for (int year : {1900, 1994, 2026, 2100}) {
        const ConstituentFactors* f = harmonic_constituent_factors(year);
        for (int k = 0; k < static_cast<int>(h.constituents); ++k) {
            EXPECT_STREQ(harmonic_constituents[k].name, get_constituent(k));
            EXPECT_NEAR(harmonic_constituents[k].speed_deg_per_hour, get_speed(k), 1e-7);
            EXPECT_EQ(f[k].node_factor, get_node_factor(k, year - h.start_year)) << get_constituent(k) << " " << year;
            EXPECT_NEAR(f[k].v0_u_deg, wrap_deg(get_equilibrium(k, year - h.start_year)), 1e-4) << get_constituent(k);
        }
        const auto v = [&](const char* name) { return double{f[index(name)].v0_u_deg}; };
        const auto n = [&](const char* name) { return double{f[index(name)].node_factor}; };
        EXPECT_NEAR(v("MA2"), wrap_deg(v("M2") - v("SA")), 1e-3) << year;
        EXPECT_NEAR(n("MA2"), n("M2") * n("SA"), 1e-6) << year;
        EXPECT_NEAR(v("SA_KV"), wrap_deg(v("S2") - v("T2")), 1e-3) << year;
        EXPECT_NEAR(v("ALPHA2"), wrap_deg(v("M2") - v("S2") + v("T2") + 180), 1e-3) << year;
        EXPECT_NEAR(harmonic_constituents[index("MTM")].speed_deg_per_hour, 1.6424078, 1e-6);
    }
    EXPECT_EQ(harmonic_constituent_factors(1850), harmonic_constituent_factors(1900));
    EXPECT_EQ(harmonic_constituent_factors(2200), harmonic_constituent_factors(2100));
}

}  // namespace
