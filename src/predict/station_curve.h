#pragma once
// The tide curve of a station of the harmonic constituent database: the sum
// of its reference station's constituents (the model's 37, in double
// precision, with the year's node factors and equilibrium arguments of the
// database), and for an offset station the reference's highs and lows moved
// by the station's corrections, carried between them along the reference
// curve. Times are hours since 00:00 UTC on 1 January of the year given.
#include <vector>

#include "predict/station_tide.h"

struct TideExtreme {
    double hour;        // hours since 00:00 UTC 1 January of the year
    double height_ft;   // above the station's datum
    bool high;          // high water (else low water)
};

// The station's heights (feet above its datum) at `count` instants,
// start_hour + k * step_hours, into heights_ft[0 .. count-1].
void station_heights(const StationTide& tide, int year, double start_hour, double step_hours, int count,
                     float* heights_ft);

// The station's highs and lows from from_hour to to_hour, in time order.
std::vector<TideExtreme> station_extremes(const StationTide& tide, int year, double from_hour, double to_hour);
