#pragma once
// Shared helpers of the prediction tests.
#include "astro/events.h"
#include "places/tables.h"

struct CoastalPlace {
    const CoastalAreaEntry* area;
    const CoastalPlaceEntry* entry;   // null when no station has the name
};

// The coastal station named exactly `name`.
CoastalPlace find_station(const char* name);

// True when the chart of month (0..11), day starts in daylight time.
bool is_summer(int month, int day);

// A day in which neither sun nor moon is ever up, with the given baseline
// inputs (illumination percent, daylight hours).
DayEvents quiet_day(float illumination, double daylight_hours);
