#pragma once
// A question to the system, from any front end: which place, which dates of
// which year, on what chart, and which answers. Each front end fills one from
// its own input (the batch tool's arguments, the web's parameters) through
// the readers of values.h and resolve.h, then validate (validate.h) checks it
// as a whole and completes it (the dates read in the year).
#include <optional>
#include <string>
#include <vector>

#include "answers/problem.h"
#include "chart/layout.h"
#include "pc/calendar.h"
#include "places/place_id.h"
#include "predict/station_tide.h"

enum class Format { json, csv, ics };

// What the answer is.
enum class Ask {
    prediction,        // the sections (JSON, CSV) or the best times (ics) of the dates;
                       // also the chart's picture and print job
    nearest_station,   // the harmonic database's tide station nearest the place
    place_list,        // every place of the database, as CSV
};

struct Query {
    Ask ask = Ask::prediction;
    FieldSet given;                    // the inputs given, by what they set
    std::optional<PlaceId> place;      // the one place
    bool all_places = false;           // every place of the database instead
    int16_t tz_zone = 0;               // the IANA zone given for a position (pc/zone.h)
    int year = program_year;
    std::string date_text;             // MM-DD or MM-DD..MM-DD as typed; read into `dates`
    std::vector<CivilDate> dates;      // every date, in order
    bool date_range = false;           // given as a range (even of one date)
    ScreenKind screen_kind = ScreenKind::lines480;
    bool tide_off = false;             // a station's chart without its tide
    // The unit of tide heights (the tides and tide sections); none given: a
    // database station's own (feet in the US, metres elsewhere), else feet.
    std::optional<TideUnit> units;
    std::vector<std::string> sections; // in output order; empty: the default ones
    Format format = Format::json;
    bool picture = false;              // the chart as a picture
    int printer = -1;                  // the print job's printer model 0..123; -1: none
    bool pdf = false;                  // the chart as a page of a PDF document
    // A printer of the print service that takes the chart as a page: a
    // queue's name or an IPP address; "" for none.
    std::string print_to;
};

// Whether the query names the section.
bool wants_section(const Query& query, const char* name);
// Whether the query's place is a tide station (of the coastal list or the harmonic database).
bool names_a_station(const Query& query);
