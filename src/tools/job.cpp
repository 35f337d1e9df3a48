#include "tools/job.h"

#include <cmath>
#include <cstdio>

#include "pc/calendar.h"
#include "pc/zone.h"
#include "places/place_names.h"
#include "places/stations.h"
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
    if (req.have_db_station) {
        Target t = {tide_stations[req.db_station].name, nullptr, {}, req.db_station + 1};
        station_site(req.db_station, req.year, t.site);   // its zone was checked with the request
        return t;
    }
    if (req.have_station) return database_target(req.station);
    if (req.have_place) return database_target(req.place);
    Target t = {nullptr, nullptr,
                inland_site(static_cast<int16_t>(req.latitude_ddmm), static_cast<int16_t>(req.longitude_ddmm),
                            static_cast<int16_t>(req.time_zone_hours))};
    if (req.have_tz) {
        // The zone's standard time in the middle of the year, in whole hours west.
        const int64_t mid_year = int64_t{86400} * days_since_1970(req.year, 6, 1);
        t.site.zone = req.tz_zone;
        t.site.time_zone_hours =
            static_cast<int16_t>(std::lround(clock_std_offset_seconds(site_clock_rule(req.tz_zone, req.year), mid_year) / 3600.0));
    }
    return t;
}

Target database_target(const PlaceRef& place) {
    return record_target(place_record(place));
}

void place_title(const Target& target, char (&out)[32]) {
    if (target.station_id > 0) {
        std::snprintf(out, sizeof out, "%s", station_title(target.station_id - 1, sizeof out - 1).c_str());
        return;
    }
    if (target.name) {
        std::snprintf(out, sizeof out, "%s", display_name(target.name).text);
        return;
    }
    const int lat = target.site.latitude_ddmm, lon = target.site.longitude_ddmm;
    std::snprintf(out, sizeof out, "%d\xF8%02d' %c, %d\xF8%02d' %c", (lat < 0 ? -lat : lat) / 100,
                  (lat < 0 ? -lat : lat) % 100, lat < 0 ? 'S' : 'N', (lon < 0 ? -lon : lon) / 100,
                  (lon < 0 ? -lon : lon) % 100, lon < 0 ? 'E' : 'W');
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
    job.periods_ready = false;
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

const DayPeriods& job_periods(Job& job) {
    if (!job.periods_ready) {
        job.periods = predict_periods(job.target->site, job.date, job.geometry, job_prediction(job));
        job.periods_ready = true;
    }
    return job.periods;
}

std::string event_row_date(const Job& job, int row) {
    const CivilDate date = date_after_1970(days_since_1970(job.date.year, job.date.month, job.date.day) + row - 1);
    return iso_date(date.year, date.month + 1, date.day);
}
