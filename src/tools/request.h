#pragma once
// The command line of quillby-predict as a plain request record.
#include <cstdio>
#include <string>
#include <vector>

enum class OutputFormat { json, csv };

struct PredictRequest {
    bool help;                 // --help
    // --at LAT,LON[,ZONE]: a place given by its coordinates.
    bool have_at;
    int latitude_ddmm;         // north positive
    int longitude_ddmm;        // west positive
    int time_zone_hours;       // hours west, standard time
    // --date MM-DD of the program year.
    bool have_date;
    int month;                 // 0 = January
    int day;                   // 1..31
    OutputFormat format;       // --format json|csv
    std::vector<std::string> sections;   // --what a,b,...; empty: the default sections
    // --station NAME: a coastal tide station (tools/station.h).
    bool have_station;
    int station_area;          // coastal area index
    int station_index;         // station index within the area
    bool have_tide;            // --tide on|off given
    bool tide_off;             // --tide off: the station's chart without the tide
    bool have_kind;            // --kind given
    int screen_kind;           // --kind 0|1|2; 2 when not given
    // --place NAME, --list-places, --all-places (tools/places_cli.h).
    bool have_place;
    int place_region;          // the place's triple as AppState holds it
    int place_area;
    int place_index;
    bool list_places;
    bool all_places;
};

// One line naming the options, for error messages.
extern const char* const predict_usage_line;
// Fills `req` from the arguments. False with a one-line reason in `error`.
bool parse_request(int argc, char** argv, PredictRequest& req, std::string& error);
// Writes the full --help text.
void print_help(std::FILE* out);
