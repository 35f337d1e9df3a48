#include "predict/constituent_years.h"

#include <cstddef>

#include "predict/harmonic_constituents.h"

// Generated at build time by generators/gen_tide_years.cpp.
extern const ConstituentYear harmonics_constituent_years[kTideYearCount];
extern const ConstituentFactors harmonic_factor_table[];

namespace {

// The year whose factors the constituent table holds.
constexpr int kTableYear = 1994;

int clamp_year(int year) {
    if (year < kFirstTideYear) return kFirstTideYear;
    if (year > kLastTideYear) return kLastTideYear;
    return year;
}

ConstituentYear make_table_year() {
    ConstituentYear y{};
    for (int j = 0; j < kConstituentCount; ++j) {
        y.node_factor_x1000[j] = constituents[j].node_factor_x1000;
        y.v0_u_tenth_deg[j] = constituents[j].v0_u_tenth_deg;
    }
    return y;
}

}  // namespace

const ConstituentYear& constituent_year(int year) {
    year = clamp_year(year);
    if (year == kTableYear) {
        static const ConstituentYear table_year = make_table_year();
        return table_year;
    }
    return harmonics_constituent_years[year - kFirstTideYear];
}

const ConstituentYear& database_constituent_year(int year) {
    return harmonics_constituent_years[clamp_year(year) - kFirstTideYear];
}

const ConstituentFactors* harmonic_constituent_factors(int year) {
    return harmonic_factor_table + static_cast<size_t>(clamp_year(year) - kFirstTideYear) * harmonic_constituent_count;
}
