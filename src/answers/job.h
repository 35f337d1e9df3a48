#pragma once
// One prediction of an answer: a place, a date and the chart it is drawn on,
// with the system's results computed once, on first use.
#include <string>

#include "answers/query.h"
#include "predict/periods.h"
#include "predict/prediction.h"

// The record of the query's one place in its year (places/place_id.h; a
// database station's zone is checked by validate).
PlaceRecord query_place(const Query& query);
// The chart geometry of the query's screen kind and tide for a place.
ChartGeometry query_geometry(const Query& query, const PlaceRecord& place);

struct Job {
    const PlaceRecord* place;
    TideUnit units = TideUnit::feet;   // of its tide heights (query_units)
    CivilDate date;
    ChartGeometry geometry;
    bool events_ready;
    DayEvents events[4];
    bool prediction_ready;
    Prediction prediction;
    bool periods_ready;
    DayPeriods periods;
};

// The unit of a place's tide heights under the query: the one given, else a
// database station's own, else feet.
TideUnit query_units(const Query& query, const PlaceRecord& place);

// A job for the place and date, nothing computed yet.
void job_start(Job& job, const PlaceRecord& place, const CivilDate& date, const ChartGeometry& geometry);
// Gives the job the chart's prediction, computed elsewhere for the same
// place, date and geometry (the drawn chart's).
void job_take_prediction(Job& job, const Prediction& prediction);
// The four rows of events (computed on the first call).
const DayEvents* job_events(Job& job);
// The chart's prediction (computed on the first call).
const Prediction& job_prediction(Job& job);
// The date's best times, rating and solunar periods (computed on the first call).
const DayPeriods& job_periods(Job& job);
// Date of events row i (0 = the day before the job's date) as "YYYY-MM-DD".
std::string event_row_date(const Job& job, int row);
