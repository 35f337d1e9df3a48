#pragma once
// Shared helpers of the prediction tests.
#include "astro/events.h"
#include "places/tables.h"

struct CoastalPlace {
    const CoastalAreaEntry* area;
    const CoastalPlaceEntry* entry;   // null when no station has the name
    int16_t area_index;
    int16_t place_index;
};

// The coastal station named exactly `name`.
CoastalPlace find_station(const char* name);

// Makes the station the current place, as choosing it from the menus does.
void select_station(const CoastalPlace& station);

// True when the chart of month (0..11), day starts in daylight time.
bool is_summer(int month, int day);

// A day in which neither sun nor moon is ever up, with the given baseline
// inputs (illumination percent, daylight hours).
DayEvents quiet_day(float illumination, double daylight_hours);
