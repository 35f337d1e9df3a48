#include "answers/job.h"

#include <cmath>
#include <cstdio>

#include "answers/formats.h"
#include "chart/layout.h"
#include "pc/calendar.h"
#include "pc/zone.h"
#include "places/place_names.h"
#include "places/stations.h"
#include "places/towns.h"

namespace {

// Maximum y of the screen of each kind.
constexpr int16_t kKindMaxY[3] = {199, 349, 479};

Target position_target(const Position& at, int year) {
    Target t = {nullptr, nullptr, inland_site(at.latitude_ddmm, at.longitude_ddmm, at.zone_hours)};
    if (at.tz_zone != 0) {
        // The zone's standard time in the middle of the year, in whole hours west.
        const int64_t mid_year = int64_t{86400} * days_since_1970(year, 6, 1);
        t.site.zone = at.tz_zone;
        t.site.time_zone_hours =
            static_cast<int16_t>(
                std::lround(clock_std_offset_seconds(site_clock_rule(at.tz_zone, year), mid_year) / 3600.0));
    }
    return t;
}

}  // namespace

Target place_target(const PlaceId& place, int year) {
    if (const auto* s = std::get_if<HarmonicStation>(&place)) {
        Target t = {tide_stations[s->index].name, nullptr, {}, s->index + 1};
        station_site(s->index, year, t.site);
        return t;
    }
    if (const auto* at = std::get_if<Position>(&place)) return position_target(*at, year);
    if (const auto* w = std::get_if<TownPlace>(&place)) {
        Target t = {town_name(w->index), region_name(town_region(w->index)), {}};
        t.town = w->index;
        town_site(w->index, year, t.site);
        return t;
    }
    if (const auto* z = std::get_if<ZipPlace>(&place)) {
        const ZipEntry& e = zip_codes[z->index];
        Target t = {town_text + e.city, region_name(town_regions[e.region]), {}};
        t.zip = z->index;
        zip_site(z->index, year, t.site);
        return t;
    }
    PlaceRef ref{};
    listed_place_ref(place, ref);
    const PlaceRecord r = place_record(ref);
    return {r.name, r.list_name, r.site};
}

Target query_target(const Query& query) {
    return place_target(*query.place, query.year);
}

void place_title(const Target& target, char (&out)[32]) {
    if (target.station_id > 0) {
        std::snprintf(out, sizeof out, "%s", station_title(target.station_id - 1, sizeof out - 1).c_str());
        return;
    }
    if (target.town >= 0) {
        std::snprintf(out, sizeof out, "%s", town_title(target.town, sizeof out - 1).c_str());
        return;
    }
    if (target.zip >= 0) {
        std::snprintf(out, sizeof out, "%s %s", zip_text(target.zip).c_str(), cp437_text(target.name).c_str());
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

int16_t screen_kind_max_y(int screen_kind) { return kKindMaxY[screen_kind]; }

ChartGeometry target_geometry(const Query& query, const Target& target) {
    return chart_geometry(639, screen_kind_max_y(query.screen_kind), starting_tide_mode(target.site, query.tide_off));
}

void job_start(Job& job, const Target& target, const CivilDate& date, const ChartGeometry& geometry) {
    job.target = &target;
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
