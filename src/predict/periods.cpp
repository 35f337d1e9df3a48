#include "predict/periods.h"

#include <algorithm>

#include "pc/calendar.h"
#include "pc/zone.h"

namespace {

constexpr int kColumnSeconds = 360;

int64_t column_time(const Prediction& p, int column) {
    return p.start_time + int64_t{column - 1} * kColumnSeconds;
}

// Days since 1970 of the local date at t on the chart's clock, and its clock hours.
long local_day(const Prediction& p, int64_t t) {
    const LocalTime lt = clock_local(p.clock, t);
    return days_since_1970(lt.year, lt.month, lt.day);
}

double local_hours(const Prediction& p, int64_t t) {
    const LocalTime lt = clock_local(p.clock, t);
    return (lt.hour * 3600 + lt.minute * 60 + lt.second) / 3600.0;
}

// The first column of 1..column_count whose local date is `day` or later;
// column_count + 1 when there is none.
int first_column_on(const Prediction& p, long day) {
    int lo = 0, hi = p.column_count + 1;   // lo earlier than day, hi not
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (local_day(p, column_time(p, mid)) >= day ? hi : lo) = mid;
    }
    return hi;
}

}  // namespace

float activity_percent(const Prediction& p, const ChartGeometry& geometry, int column) {
    return p.activity[column] / static_cast<float>(geometry.plot_height_px) * 100.0f;
}

int day_rating(float peak_percent) {
    int rating = 1;
    for (float step : kRatingSteps)
        if (peak_percent >= step) ++rating;
    return rating;
}

void find_best_times(const Prediction& p, const ChartGeometry& geometry, const CivilDate& date,
                     DayPeriods& out) {
    const long day = days_since_1970(date.year, date.month, date.day);
    out.first_column = first_column_on(p, day);
    out.last_column = first_column_on(p, day + 1) - 1;
    out.best_count = 0;
    out.peak_percent = 0.0f;
    for (int i = out.first_column; i <= out.last_column; ++i)
        out.peak_percent = std::max(out.peak_percent, activity_percent(p, geometry, i));
    out.rating = day_rating(out.peak_percent);
    const float threshold = std::max(out.peak_percent * kBestShareOfPeak, kBestFloorPercent);

    // High spans, those close together joined, then the long ones kept.
    int first = 0, last = 0;   // the open span, 0 = none
    const auto close_span = [&] {
        if (first == 0 || last - first + 1 < kBestMinColumns || out.best_count == kMaxBestTimes) return;
        BestTime& b = out.best[out.best_count++];
        b.first_column = first;
        b.last_column = last;
        b.peak_column = first;
        for (int i = first; i <= last; ++i)
            if (activity_percent(p, geometry, i) > activity_percent(p, geometry, b.peak_column)) b.peak_column = i;
        b.start_time = column_time(p, first);
        b.end_time = column_time(p, last) + kColumnSeconds;
        b.peak_time = column_time(p, b.peak_column);
        b.start_hours = local_hours(p, b.start_time);
        b.end_hours = local_day(p, b.end_time) > day ? 24.0 : local_hours(p, b.end_time);
        b.peak_hours = local_hours(p, b.peak_time);
        b.peak_percent = activity_percent(p, geometry, b.peak_column);
    };
    for (int i = out.first_column; i <= out.last_column; ++i) {
        if (activity_percent(p, geometry, i) < threshold) continue;
        if (first != 0 && i - last - 1 > kBestMergeGapColumns) {
            close_span();
            first = 0;
        }
        if (first == 0) first = i;
        last = i;
    }
    close_span();
}

int solunar_periods(const MoonTransits& transits, const DayEvents& row,
                    SolunarPeriod (&out)[kMaxSolunarPeriods]) {
    int count = 0;
    const auto add = [&](SolunarKind kind, MoonEvent event, double hours) {
        const double half = kind == SolunarKind::major ? kMajorHalfHours : kMinorHalfHours;
        out[count++] = {kind, event, hours, std::max(hours - half, 0.0), std::min(hours + half, 24.0)};
    };
    if (transits.upper_hours != kNoTransit) add(SolunarKind::major, MoonEvent::overhead, transits.upper_hours);
    if (transits.lower_hours != kNoTransit) add(SolunarKind::major, MoonEvent::underfoot, transits.lower_hours);
    if (row.moonrise != 0.0) add(SolunarKind::minor, MoonEvent::moonrise, row.moonrise);
    if (row.moonset != 24.0) add(SolunarKind::minor, MoonEvent::moonset, row.moonset);
    std::stable_sort(out, out + count,
              [](const SolunarPeriod& a, const SolunarPeriod& b) { return a.event_hours < b.event_hours; });
    return count;
}

int64_t site_clock_shift_seconds(const Site& site, const ClockRule& clock) {
    if (clock.kind == ClockRule::Kind::zone) return 0;
    return int64_t{site.time_zone_hours} * 3600 - clock_std_offset_seconds(clock, 0);
}

DayPeriods predict_periods(const Site& site, const CivilDate& date, const ChartGeometry& geometry,
                           const Prediction& p) {
    DayPeriods out{};
    find_best_times(p, geometry, date, out);
    const int64_t shift = site_clock_shift_seconds(site, p.clock);
    for (int i = 0; i < out.best_count; ++i) {
        out.best[i].start_time += shift;
        out.best[i].end_time += shift;
        out.best[i].peak_time += shift;
    }
    const EventSite where = {site.latitude_ddmm, site.longitude_ddmm, site.time_zone_hours, p.clock};
    out.transits = date_moon_transits(where, date, p.start_time);
    out.solunar_count = solunar_periods(out.transits, p.events[1], out.solunar);
    return out;
}
