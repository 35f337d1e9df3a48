#pragma once
// Time zones of sites: the PC clock's rule (zone 0: TZ, or US Eastern of the
// year, as clock.h keeps it) or a zone of the machine's IANA zone database,
// read through cctz. Everything here is safe on any thread: no process-wide
// TZ is read or set for an IANA zone.
#include <cstdint>

#include "pc/clock.h"

constexpr int16_t kPcClockZone = 0;

// Whether `name` has the form of an IANA zone name ("America/Los_Angeles",
// "UTC", "Etc/GMT+5"): letters, digits, '_', '-', '+' and '/' between
// components, no empty, "." or ".." component, at most 64 characters.
bool zone_name_valid(const char* name);

// The handle (1..) of the IANA zone `name`, loaded once; -1 when the name is
// not of that form or the zone database doesn't hold it.
int16_t zone_find(const char* name);

// The IANA name of a zone handle; "" for the PC clock or an unknown handle.
const char* zone_name(int16_t zone);

// Local calendar time of `t` (seconds since 1970 UTC) in `zone`; the PC clock's
// clock_local for zone 0.
LocalTime zone_local(int16_t zone, int64_t t);

// Seconds the zone's clock is behind UTC at `t` (west positive, daylight time
// included: New York in July 14400).
long zone_offset_west_seconds(int16_t zone, int64_t t);

// The zone's standard-time offset at `t`, seconds west of UTC (daylight time
// taken out: New York 18000 all year); clock_std_offset_seconds for zone 0.
long zone_std_offset_seconds(int16_t zone, int64_t t);
