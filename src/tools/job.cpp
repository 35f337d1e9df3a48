#include "tools/job.h"

#include "pc/calendar.h"
#include "chart/layout.h"
#include "tools/output.h"

namespace {

// Maximum y of the screen of each kind.
constexpr int16_t kKindMaxY[3] = {199, 349, 479};

Target record_target(const PlaceRecord& r) {
    return {r.name, r.list_name, r.site};
}

}  // namespace

Target request_target(const PredictRequest& req) {
    if (req.have_station) return database_target(req.station);
    if (req.have_place) return database_target(req.place);
    return {nullptr, nullptr,
            inland_site(static_cast<int16_t>(req.latitude_ddmm), static_cast<int16_t>(req.longitude_ddmm),
                        static_cast<int16_t>(req.time_zone_hours))};
}

Target database_target(const PlaceRef& place) {
    return record_target(place_record(place));
}

ChartGeometry target_geometry(const PredictRequest& req, const Target& target) {
    return chart_geometry(639, kKindMaxY[req.have_kind ? req.screen_kind : 2],
                          starting_tide_mode(target.site, req.tide_off));
}

void job_start(Job& job, const Target& target, const CivilDate& date, const ChartGeometry& geometry) {
    job.target = &target;
    job.date = date;
    job.geometry = geometry;
    job.events_ready = false;
    job.prediction_ready = false;
}

const DayEvents* job_events(Job& job) {
    if (job.prediction_ready) return job.prediction.events;
    if (!job.events_ready) {
        predict_events(job.target->site, job.date, job.events);
        job.events_ready = true;
    }
    return job.events;
}

const Prediction& job_prediction(Job& job) {
    if (!job.prediction_ready) {
        predict_chart(job.target->site, job.date, job.geometry, job.prediction);
        job.prediction_ready = true;
    }
    return job.prediction;
}

std::string event_row_date(const Job& job, int row) {
    const CivilDate date = date_after_1970(days_since_1970(job.date.year, job.date.month, job.date.day) + row - 1);
    return iso_date(date.year, date.month + 1, date.day);
}
