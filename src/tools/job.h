#pragma once
// One prediction the tool prints: a place, a date and the chart it is drawn
// on, with the system's results computed once, on first use.
#include <string>

#include "predict/periods.h"
#include "predict/prediction.h"
#include "tools/predict_request.h"

// The place of a prediction as the output names it.
struct Target {
    const char* name;   // as stored in the tables; null for --at
    const char* list;   // its list (area) name; null for --at
    Site site;          // a tide station's has its table: its chart can show the tide
    int station_id = 0; // a station of the tide database: its index + 1 (places/stations.h); else 0
};

// The target of a request's one place (--at, --station or --place).
Target request_target(const PredictRequest& req);
// The target of a database place.
Target database_target(const PlaceRef& place);
// The name a chart's title gives the target (CP437): its display form, or the
// coordinates for --at.
void place_title(const Target& target, char (&out)[32]);
// The chart geometry of the request's screen kind and tide option for a target.
ChartGeometry target_geometry(const PredictRequest& req, const Target& target);

struct Job {
    const Target* target;
    CivilDate date;
    ChartGeometry geometry;
    bool events_ready;
    DayEvents events[4];
    bool prediction_ready;
    Prediction prediction;
    bool periods_ready;
    DayPeriods periods;
};

// A job for the target and date, nothing computed yet.
void job_start(Job& job, const Target& target, const CivilDate& date, const ChartGeometry& geometry);
// The four rows of events (computed on the first call).
const DayEvents* job_events(Job& job);
// The chart's prediction (computed on the first call).
const Prediction& job_prediction(Job& job);
// The date's best times, rating and solunar periods (computed on the first call).
const DayPeriods& job_periods(Job& job);
// Date of events row i (0 = the day before the job's date) as "YYYY-MM-DD".
std::string event_row_date(const Job& job, int row);
