#pragma once
// One prediction of an answer: a place, a date and the chart it is drawn on,
// with the system's results computed once, on first use.
#include <string>

#include "answers/query.h"
#include "predict/periods.h"
#include "predict/prediction.h"

// The place of a prediction as the answer names it.
struct Target {
    const char* name;   // as stored in the tables; null for a position
    const char* list;   // its list (area) name; null for a position or a database station
    Site site;          // a tide station's has its table: its chart can show the tide
    int station_id = 0; // a station of the harmonic database: its id (places/stations.h); else 0
    int town = -1;      // a town of the world: its index (places/towns.h); else -1
    int zip = -1;       // a ZIP code: its index; else -1 (name: its city, list: its state)
};

// The target of a place in a year (a database station's zone is checked by validate).
Target place_target(const PlaceId& place, int year);
// The target of the query's one place.
Target query_target(const Query& query);
// The name a chart's title gives the target (CP437): its display form, or the
// coordinates of a position.
void place_title(const Target& target, char (&out)[32]);
// The chart geometry of the query's screen kind and tide for a target.
ChartGeometry target_geometry(const Query& query, const Target& target);
// The maximum y of a screen kind's screen (199, 349, 479).
int16_t screen_kind_max_y(int screen_kind);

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
// Gives the job the chart's prediction, computed elsewhere for the same
// target, date and geometry (the drawn chart's).
void job_take_prediction(Job& job, const Prediction& prediction);
// The four rows of events (computed on the first call).
const DayEvents* job_events(Job& job);
// The chart's prediction (computed on the first call).
const Prediction& job_prediction(Job& job);
// The date's best times, rating and solunar periods (computed on the first call).
const DayPeriods& job_periods(Job& job);
// Date of events row i (0 = the day before the job's date) as "YYYY-MM-DD".
std::string event_row_date(const Job& job, int row);
