#pragma once
// A place's best times as an iCalendar feed (RFC 5545): the answer of format ics.
#include <string>
#include <vector>

#include "answers/job.h"
#include "answers/sink.h"

// Appends to `out` the feed of the target's best times on every date of
// `dates` (in order, one place): one VEVENT per best time, in the zone of the
// chart's clock with a VTIMEZONE of its offsets over the dates. UIDs are made
// of the date, the best time's place in its day and the place, so a feed made
// again updates its events. False with a one-line reason when libical fails.
bool write_calendar_feed(std::string& out, const PlaceRecord& target, const ChartGeometry& geometry,
                         const std::vector<CivilDate>& dates, std::string& error);
// The feed of the query's one place and dates into the sink. False with the
// problem when libical failed, or when the sink did.
bool write_calendar_feed(const Query& query, OutputSink& sink, Problem& problem);
