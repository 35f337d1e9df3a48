#pragma once
// The tide curve of a station of the tide database: the sum of its reference
// station's constituents in double precision, with the node factors and
// equilibrium arguments of the year (predict/harmonic_constituents.h), and for
// an offset station the reference's highs and lows moved by the station's
// corrections, carried between them along the reference curve. Times are
// hours since 00:00 UTC on 1 January of the year given; heights metres above
// the station's datum unless a unit is asked for.
#include <vector>

#include "predict/station_tide.h"

struct TideExtreme {
    double hour;       // hours since 00:00 UTC 1 January of the year
    double height_m;   // above the station's datum
    bool high;         // high water (else low water)
};

// The station's heights in `unit` at `count` instants,
// start_hour + k * step_hours, into heights[0 .. count-1].
void station_heights(const StationTide& tide, int year, double start_hour, double step_hours, int count,
                     TideUnit unit, float* heights);

// The station's highs and lows from from_hour to to_hour, in time order, each
// found on the continuous curve to a fraction of a second: a reference
// station's where the slope of its sum changes sign (sought on a one-minute
// grid, then halved on the slope), an offset station's its reference's with
// the time and height corrections of high or low water (a stand of the
// reference shorter than the corrections' difference in time dropped).
std::vector<TideExtreme> station_extremes(const StationTide& tide, int year, double from_hour, double to_hour);
