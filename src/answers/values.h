#pragma once
// The readers of a question's typed values, shared by every front end: each
// reads one input's text into the query and marks it given, or says in a
// problem why it can't (quoting what was typed). The places are read by
// resolve.h; validate.h checks the query as a whole.
#include <string>

#include "answers/query.h"

// LAT,LON[,ZONE]: a position, DDMM north and west positive, ZONE hours west
// (default 5). Marks `at`, and `zone` when ZONE is given.
bool read_at(Query& query, const std::string& text, Problem& problem);
// ZONE alone: the hours west of the position read before (the web's zone=).
bool read_zone(Query& query, const std::string& text, Problem& problem);
// An IANA zone name for the position.
bool read_tz(Query& query, const std::string& text, Problem& problem);
// MM-DD or MM-DD..MM-DD, kept as typed until the year is known (validate).
bool read_date(Query& query, const std::string& text, Problem& problem);
// YYYY, 1900..2100.
bool read_year(Query& query, const std::string& text, Problem& problem);
// json, csv or ics.
bool read_format(Query& query, const std::string& text, Problem& problem);
// SECTION,...: names of sections.h, each once.
bool read_sections(Query& query, const std::string& text, Problem& problem);
// 0, 1 or 2: the screen kind.
bool read_kind(Query& query, const std::string& text, Problem& problem);
// on or off: a station's tide on the chart.
bool read_tide(Query& query, const std::string& text, Problem& problem);
// ft or m: the unit of tide heights.
bool read_units(Query& query, const std::string& text, Problem& problem);
// A printer model: its index 0..123 or its name (print_job.h).
bool read_printer(Query& query, const std::string& text, Problem& problem);
// A printer of the print service: a queue's name or an IPP address (ipp://,
// ipps://), as the service would take it.
bool read_print_to(Query& query, const std::string& text, Problem& problem);

// One MM-DD of `year`; false when it is not a date of that year.
bool parse_month_day(const std::string& text, int year, CivilDate& date);
// The dates of `text` (MM-DD or MM-DD..MM-DD) in `year`, every date in order
// into `dates`; `range` when given as a range. A problem about `field`.
bool read_dates(const std::string& text, int year, Field field, std::vector<CivilDate>& dates, bool& range,
                Problem& problem);

// One MM-DD of `year`, a problem about `field` when it is none.
bool read_day(const std::string& text, int year, Field field, CivilDate& date, Problem& problem);
// Every date from `first` to `last` of one year, in order; none when `last` comes first.
std::vector<CivilDate> dates_from_to(const CivilDate& first, const CivilDate& last);

// A whole decimal number (optional sign); false on anything else.
bool parse_int(const std::string& text, long& value);
