#pragma once
// The tide stations of npm's @neaps/tide-database (its accepted tide stations
// whose licence allows commercial use; tidal currents left out), generated at
// build time by generators/gen_tide_database.cpp, in the order of their ids.
#include <cstdint>

#include "predict/station_tide.h"

// Where a station's constants come from and on what terms.
struct StationLicence {
    const char* source;        // "US National Oceanic and Atmospheric Administration"
    const char* licence;       // "public domain", "cc-by-4.0", ...
    const char* url;           // the licence's terms
    const char* attribution;   // the credit to show with the station's data
};

struct TideStationEntry {
    const char* id;              // the database's id, "noaa/8443970"
    const char* name;            // UTF-8, as the database spells it
    const char* region;          // "ME", "England", ...; may be ""
    const char* country;         // "United States"
    const char* country_code;    // ISO 3166-1 alpha-2
    double latitude_deg;         // north positive, as the database has it
    double longitude_deg;        // east positive, as the database has it
    int16_t latitude_ddmm;       // the same to the nearest minute, north positive
    int16_t longitude_ddmm;      // west positive
    const char* zone;            // IANA zone name
    const char* datum;           // the heights' zero: "MLLW" (NOAA), the chart datum elsewhere
    TideUnit units;              // feet in the United States and its territories, else metres
    int16_t licence;             // index into station_licences
    int16_t reference;           // index of its reference station; -1 for a reference station
    StationTide tide;
};

extern const TideStationEntry tide_stations[];
extern const int tide_station_count;
extern const StationLicence station_licences[];
extern const int station_licence_count;

// A station id of the earlier list (Debian's harmonics file, ids 1..3570) and
// the station of this one that is the same NOAA station.
struct LegacyStationId {
    int16_t id;
    int16_t index;      // into tide_stations; -1: not in the tide database
    const char* noaa;   // the database id it would have, "noaa/8571559"
};
extern const LegacyStationId legacy_station_ids[];   // by id
extern const int legacy_station_id_count;

#include <string>
#include <vector>

#include "predict/prediction.h"

// The station of a database id ("noaa/8443970"); -1 when there is none.
int station_by_id(const std::string& id);
// The station that an id of the earlier numeric list (1..3570) is the same
// NOAA station as; -1 when the tide database lacks it, -2 for a number
// outside the list.
int station_by_legacy_id(long id);

// The site of station `index`: its position (DDMM), its IANA zone (the
// standard-time hours of the date's year in time_zone_hours) and its tide.
// The zone is loaded on first use; false when the machine's zone database
// doesn't hold it.
bool station_site(int index, int year, Site& site);

// Great-circle distance in kilometres from a DDMM position (north and west
// positive) to station `index`.
double station_distance_km(int index, int latitude_ddmm, int longitude_ddmm);
// The station nearest a DDMM position; the first in table order of equally near ones.
int nearest_station(int latitude_ddmm, int longitude_ddmm);

// How far a tide station may lie from a place and still be offered as the
// place's nearest: beyond it the tide there says little of the place's water.
constexpr double kStationReachKm = 100.0;
// The station nearest a DDMM position within `reach_km`, or -1 when none is that near.
int nearest_station_within(int latitude_ddmm, int longitude_ddmm, double reach_km = kStationReachKm);

// A UTF-8 text in CP437, the chart's code page; a character it lacks becomes '?'.
std::string cp437_text(const char* utf8);

// The station's name with its region where it has one: "Bar Harbor, ME",
// "Bergen, Vestland" (UTF-8).
std::string station_place_name(int index);

// The station's name and region as a chart title shows them ("Bar Harbor,
// ME"): CP437, of at most `room` characters, whole ", "-parts dropped from the
// end until it fits (cut at `room` if its first part alone is longer).
std::string station_title(int index, size_t room);
