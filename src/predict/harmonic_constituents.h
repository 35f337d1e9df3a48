#pragma once
// The harmonic constituent table of the tide stations: every constituent of
// Debian's harmonic constituent database and the few derived from them
// (generators/harmonics_db.cpp), with the node factor and equilibrium argument
// V0+u of every year 1900..2100, generated at build time by
// generators/gen_tide_years.cpp. A station's constants name their
// constituents by index into this table.

struct HarmonicConstituent {
    const char* name;
    double speed_deg_per_hour;
};

// One constituent in one year: the node factor for the middle of the year and
// V0+u (V0 at 00:00 UTC on 1 January, u for mid-year), degrees 0..360.
struct ConstituentFactors {
    float node_factor;
    float v0_u_deg;
};

extern const HarmonicConstituent harmonic_constituents[];
extern const int harmonic_constituent_count;

// The factors of every constituent in table order for `year`; a year outside
// 1900..2100 gets those of the nearer end of the range.
const ConstituentFactors* harmonic_constituent_factors(int year);
