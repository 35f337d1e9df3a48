#pragma once
// The command line of quillby-predict as a plain record, filled by
// parse_request (request.h) and read by each option's file.
#include <string>
#include <vector>

#include "pc/calendar.h"
#include "places/current.h"

enum class OutputFormat { json, csv, ics };

struct PredictRequest {
    bool help;                 // --help
    OutputFormat format;       // --format json|csv|ics
    bool have_format;          // --format given
    std::vector<std::string> sections;   // --what a,b,...; empty: the default sections
    // --at LAT,LON[,ZONE]: a place given by its coordinates.
    bool have_at;
    int latitude_ddmm;         // north positive
    int longitude_ddmm;        // west positive
    int time_zone_hours;       // hours west, standard time
    bool at_zone_given;        // --at had its ZONE
    // --date MM-DD or MM-DD..MM-DD of the program year, every date in order.
    bool have_date;
    bool date_range;           // given as a range (even of one date)
    std::string date_text;     // as typed; read into `dates` once the year is known
    std::vector<CivilDate> dates;
    int year;                  // the program year (--year; 1994 by default)
    // --station NAME: a coastal tide station (tools/station.h).
    bool have_station;
    PlaceRef station;
    // --station NAME or --station-id N naming a station of the harmonic
    // database (places/stations.h) rather than the coastal list.
    bool have_db_station;
    bool have_station_name;    // --station given
    bool have_station_id;      // --station-id given
    int db_station;            // index into tide_stations
    bool list_stations;        // --list-stations
    bool nearest_station;      // --nearest-station
    // --tz ZONE: the IANA zone of --at (pc/zone.h).
    bool have_tz;
    std::string tz_name;
    int16_t tz_zone;
    bool have_tide;            // --tide on|off given
    bool tide_off;             // --tide off: the station's chart without the tide
    bool have_kind;            // --kind given
    int screen_kind;           // --kind 0|1|2; 2 when not given
    // --place NAME, --list-places, --all-places (tools/places_cli.h).
    bool have_place;
    PlaceRef place;
    bool list_places;
    bool all_places;
    int jobs;                  // --jobs N for --all-places; 0: one per core
    // --png FILE: the chart as a picture (tools/picture.h).
    bool have_png;
    std::string png_path;
    // --print MODEL --out FILE: the chart's print job into a file (tools/printout.h).
    bool have_print;
    int printer_index;         // 0..123
    bool have_out;
    std::string out_path;
    bool list_printers;        // --list-printers
    bool version;              // --version
};
