/*
 * Turns a query into a place, a geometry and a unit, and computes a job's predictions lazily.
 * job_start must come first; each getter then fills its result on first use and sets a ready flag,
 * and the periods pull in the chart's prediction by themselves.
 */
#include "answers/job.h"

#include "answers/formats.h"
#include "chart/layout.h"
#include "pc/calendar.h"
#include "places/stations.h"

PlaceRecord query_place(const Query& query) {
    PlaceRecord place{};
    place_record(*query.place, query.year, place);
    return place;
}

ChartGeometry query_geometry(const Query& query, const PlaceRecord& place) {
    return chart_geometry(639, screen_kind_max_y(query.screen_kind), starting_tide_mode(place.site, query.tide_off));
}

TideUnit query_units(const Query& query, const PlaceRecord& place) {
    if (query.units) return *query.units;
    // station_id counts from 1, so station 1 is entry 0 of the table; zero or less means no
    // database station.
    return place.station_id > 0 ? tide_stations[place.station_id - 1].units : TideUnit::feet;
}

// Clearing the flags is what lets one Job serve date after date: old results stay in place but
// count as absent. The place is held by pointer and must outlive the job's use, and `units` is
// left for the caller to set.
void job_start(Job& job, const PlaceRecord& place, const CivilDate& date, const ChartGeometry& geometry) {
    job.place = &place;
    job.date = date;
    job.geometry = geometry;
    job.events_ready = false;
    job.prediction_ready = false;
    job.periods_ready = false;
}

void job_take_prediction(Job& job, const Prediction& prediction) {
    job.prediction = prediction;
    job.prediction_ready = true;
}

const DayEvents* job_events(Job& job) {
    // A chart prediction already holds the four rows of events, so they are not computed twice.
    if (job.prediction_ready) return job.prediction.events;
    if (!job.events_ready) {
        predict_events(job.place->site, job.date, job.events);
        job.events_ready = true;
    }
    return job.events;
}

const Prediction& job_prediction(Job& job) {
    if (!job.prediction_ready) {
        predict_chart(job.place->site, job.date, job.geometry, job.prediction);
        job.prediction_ready = true;
    }
    return job.prediction;
}

const DayPeriods& job_periods(Job& job) {
    if (!job.periods_ready) {
        job.periods = predict_periods(job.place->site, job.date, job.geometry, job_prediction(job));
        job.periods_ready = true;
    }
    return job.periods;
}

std::string event_row_date(const Job& job, int row) {
    // Row 1 is the job's own date. Going through a day count carries over month ends: row 0 of 1
    // March 2023 is 28 February. CivilDate months count from 0, iso_date's from 1.
    const CivilDate date = date_after_1970(days_since_1970(job.date.year, job.date.month, job.date.day) + row - 1);
    return iso_date(date.year, date.month + 1, date.day);
}
