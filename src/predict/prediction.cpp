#include "predict/prediction.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "astro/chart_clock.h"
#include "pc/calendar.h"
#include "predict/activity.h"
#include "predict/station_curve.h"
#include "predict/tide.h"

namespace {

// What the event table needs of the site.
EventSite event_site(const Site& site, const ClockRule& clock) {
    return {site.latitude_ddmm, site.longitude_ddmm, site.time_zone_hours, clock};
}

}  // namespace

void predict_events(const Site& site, const CivilDate& date, DayEvents (&rows)[4], int64_t* start_time) {
    const ClockRule clock = site_clock_rule(site.zone, date.year);
    const int64_t t0 = chart_start_time(date, clock);
    compute_day_events(event_site(site, clock), date, t0, rows);
    if (start_time) *start_time = t0;
}

bool predict_chart(const Site& site, const CivilDate& date, const ChartGeometry& geometry,
                   Prediction& out, ColumnMarks* marks, bool events_given) {
    ColumnMarks no_marks;
    ColumnMarks& mark = marks ? *marks : no_marks;
    const bool tide = tide_shown(geometry) && site_has_tide(site);

    out.clock = site_clock_rule(site.zone, date.year);
    out.start_time = chart_start_time(date, out.clock);
    out.column_count = std::clamp<int>(geometry.max_x - 1, 0, kActivityColumns - 1);
    out.mean_level_ft = 0.0f;
    out.scale_top_ft = 100.0f;
    if (tide && site.station_tide) {
        out.mean_level_ft = site.station_tide->mean_level_ft;
        out.scale_top_ft = site.station_tide->scale_top_ft;
    } else if (tide) {
        const TideScale scale = tide_scale(*site.tide_table, site.tide_height_ratio_percent);
        out.mean_level_ft = scale.mean_level_ft;
        out.scale_top_ft = scale.scale_top_ft;
    }
    out.pixels_per_foot =
        tide ? tide_pixels_per_foot(geometry, out.scale_top_ft, site.tide_height_ratio_percent) : 0.0f;
    // The pass adds into activity_raw; the smoothing writes all of activity; the
    // tide and the labels are written up to column_count, the rest stays empty.
    std::fill(std::begin(out.activity_raw), std::end(out.activity_raw), 0.0f);
    std::fill(out.tide_ft + (tide ? out.column_count + 1 : 0), std::end(out.tide_ft), 0.0f);
    out.tide_ft[0] = 0.0f;
    std::memset(out.labels[out.column_count], 0, sizeof out.labels - sizeof out.labels[0] * out.column_count);
    out.evaluation_day = 0;
    out.species_count = 0;

    if (!events_given) compute_day_events(event_site(site, out.clock), date, out.start_time, out.events, &mark);
    mark.on_stage(PredictStage::events_done, out);

    if (tide && site.station_tide) {
        // Hours of the first column since 00:00 UTC on 1 January of the date's year.
        const int64_t year_start = int64_t{86400} * days_since_1970(date.year, 0, 1);
        station_heights(*site.station_tide, date.year, (out.start_time - year_start) / 3600.0, 0.1,
                        out.column_count, TideUnit::feet, out.tide_ft + 1);
    } else if (tide) {
        const PreparedTide prepared = prepare_tide(*site.tide_table, site.tide_time_offset_hmm, date);
        tide_heights(prepared, out.column_count, out.tide_ft + 1);
    }
    if (!run_column_pass(out, geometry, marks)) return false;
    if ((geometry.tide_mode == 0 || geometry.tide_mode == 2) && species_key_applies(site.latitude_ddmm, site.longitude_ddmm)) {
        out.species_count = sort_species(geometry.tide_mode == 0 ? freshwater_species : saltwater_species,
                                         out.evaluation_day, out.species);
    }
    mark.on_stage(PredictStage::pass_done, out);
    smooth_activity(out, geometry, &mark);
    return true;
}
