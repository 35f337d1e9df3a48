#pragma once
// A day's tide table: the highs and lows of a site's local day with their
// heights, from the continuous curve of its tide (a station of the tide
// database, or a coastal station's harmonic table with the place's time
// offset and height ratio).
#include <cstdint>
#include <vector>

#include "pc/calendar.h"
#include "pc/zone.h"
#include "predict/records.h"

struct TideTableEntry {
    int64_t time;      // seconds since 1970 UTC, on the minute
    double height_m;   // above the tide's datum, at the extreme itself
    bool high;         // high water (else low water)
};

// The highs and lows of the local day `date` on `clock` (pc/zone.h) of a
// station's tide, in time order: each found to a fraction of a second on the
// continuous curve, its instant rounded to the second and then to the
// minute; those whose minute falls on the day.
std::vector<TideTableEntry> day_tide_table(const StationTide& tide, const ClockRule& clock, const CivilDate& date);

// The same of a site with a tide on its own clock (site_clock_rule): a database station's, or a
// coastal station's (its 37 constituents with the year's factors of the
// harmonic constituent table, its mean level, the place's time offset on
// high and low water alike and its height ratio on every height). Empty for
// a site without a tide.
std::vector<TideTableEntry> site_tide_table(const Site& site, const CivilDate& date);
