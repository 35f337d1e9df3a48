#pragma once
// The periods of the chart's date: the best times read off the smoothed
// activity curve, the day's rating, and the solunar periods around the Moon's
// transits, rise and set.
#include <cstdint>

#include "astro/transit.h"
#include "predict/prediction.h"

// The best-time rule. A column stands high when the curve there is at least
// kBestShareOfPeak of the date's highest value and at least kBestFloorPercent;
// high spans less than 20 minutes apart (at most kBestMergeGapColumns columns
// between them) are one span, and a span of at least 30 minutes
// (kBestMinColumns columns) is a best time.
constexpr float kBestShareOfPeak = 0.8f;
constexpr float kBestFloorPercent = 40.0f;
constexpr int kBestMergeGapColumns = 3;
constexpr int kBestMinColumns = 5;
// The rating: 1, plus one for each of these the date's highest value reaches.
constexpr float kRatingSteps[4] = {45.0f, 55.0f, 65.0f, 80.0f};
// Half-widths of the solunar periods, hours.
constexpr double kMajorHalfHours = 1.0;
constexpr double kMinorHalfHours = 0.5;

constexpr int kMaxBestTimes = 32;   // a 25-hour day holds at most 28 spans of 5 columns 4 apart
constexpr int kMaxSolunarPeriods = 4;

// One best time: columns first..last of the chart.
struct BestTime {
    int first_column;
    int last_column;
    int peak_column;        // its highest column (the first of equal ones)
    int64_t start_time;     // seconds since 1970 UTC: the instant the first column stands for
    int64_t end_time;       // the end of the last column, 6 minutes after it
    int64_t peak_time;
    double start_hours;     // local clock of the chart
    double end_hours;       // 24.0 when it runs to midnight
    double peak_hours;
    float peak_percent;     // the curve at the peak
};

enum class SolunarKind { major, minor };
enum class MoonEvent { overhead, underfoot, moonrise, moonset };

// A solunar period: the event's hour +- the half-width, clipped to the day.
struct SolunarPeriod {
    SolunarKind kind;       // major: overhead or underfoot; minor: moonrise or moonset
    MoonEvent event;
    double event_hours;     // local clock of the date's events row
    double start_hours;     // 0..24
    double end_hours;
};

struct DayPeriods {
    int first_column;       // the date's columns on the chart
    int last_column;
    float peak_percent;     // the curve's highest value on the date
    int rating;             // 1..5
    MoonTransits transits;  // in the clock of the date's events row
    int best_count;
    BestTime best[kMaxBestTimes];               // in time order
    int solunar_count;
    SolunarPeriod solunar[kMaxSolunarPeriods];  // in the order of their events
};

// The smoothed curve at `column` as a percentage of the plot's height (the
// chart's 0..100 scale; a curve above the plot reads more than 100).
float activity_percent(const Prediction& p, const ChartGeometry& geometry, int column);

// The rating 1..5 of a date whose curve reaches peak_percent.
int day_rating(float peak_percent);

// The date's columns, highest value, best times and rating, from the chart's
// smoothed activity and start time, the best times' instants those of the
// columns on the chart's clock. Leaves out.transits and out.solunar alone.
void find_best_times(const Prediction& p, const ChartGeometry& geometry, const CivilDate& date,
                     DayPeriods& out);

// The solunar periods of a day from its transits and its events row (moonrise
// 0.0 and moonset 24.0 mean none); returns how many were written.
int solunar_periods(const MoonTransits& transits, const DayEvents& row,
                    SolunarPeriod (&out)[kMaxSolunarPeriods]);

// Seconds to add to a column's instant on the PC clock for the instant its
// hour means at the site. The chart's hours are the site's clock: its zone's
// standard time with the PC clock's daylight time; where the PC clock keeps
// another standard time (another zone of --at, a TZ of another zone) they
// differ by the zones' difference. 0 for a site in an IANA zone. `clock` is
// the site's (Prediction::clock).
int64_t site_clock_shift_seconds(const Site& site, const ClockRule& clock);

// Every period of the date of `p`, the chart predict_chart made of `site` for
// `date` on `geometry`; the best times' instants are the site's.
DayPeriods predict_periods(const Site& site, const CivilDate& date, const ChartGeometry& geometry,
                           const Prediction& p);
