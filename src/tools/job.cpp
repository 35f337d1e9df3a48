#include "tools/job.h"

#include <cmath>

#include "pc/calendar.h"
#include "pc/zone.h"
#include "places/stations.h"
#include "chart/layout.h"
#include "tools/output.h"

namespace {

// Maximum y of the screen of each kind.
constexpr int16_t kKindMaxY[3] = {199, 349, 479};

Target record_target(const PlaceRecord& r) {
    Target t;
    t.name = r.name;
    t.list = r.list_name;
    t.site = {r.latitude, r.longitude, r.time_zone, r.tide_table, r.tide_time_offset, r.tide_height_ratio};
    t.station = r.tide_table != nullptr;
    t.station_id = 0;
    return t;
}

}  // namespace

Target request_target(const PredictRequest& req) {
    if (req.have_db_station) {
        Target t;
        t.name = tide_stations[req.db_station].name;
        t.list = nullptr;
        station_site(req.db_station, req.year, t.site);   // its zone was checked with the request
        t.station = true;
        t.station_id = req.db_station + 1;
        return t;
    }
    if (req.have_station) return database_target(req.station);
    if (req.have_place) return database_target(req.place);
    Target t;
    t.name = nullptr;
    t.list = nullptr;
    t.site = {static_cast<int16_t>(req.latitude_ddmm), static_cast<int16_t>(req.longitude_ddmm),
              static_cast<int16_t>(req.time_zone_hours), nullptr, 0, 100};
    t.station = false;
    t.station_id = 0;
    if (req.have_tz) {
        t.site.zone = req.tz_zone;
        const int64_t mid_year = int64_t{86400} * days_since_1970(req.year, 6, 1);
        t.site.time_zone_hours = static_cast<int16_t>(std::lround(zone_std_offset_seconds(req.tz_zone, mid_year) / 3600.0));
    }
    return t;
}

Target database_target(const PlaceRef& place) {
    return record_target(place_record(place));
}

ChartGeometry target_geometry(const PredictRequest& req, const Target& target) {
    const int16_t mode = !target.station ? 0 : req.tide_off ? 2 : 3;
    return chart_geometry(639, kKindMaxY[req.have_kind ? req.screen_kind : 2], mode);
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
