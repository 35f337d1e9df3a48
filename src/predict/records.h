#pragma once
// The records a prediction is asked for and answers with: where (Site), on
// what screen (ChartGeometry), the result (Prediction) and the hooks the
// caller draws or checks through on the way (ColumnMarks).
#include <cstdint>

#include "astro/events.h"
#include "predict/harmonic_table.h"
#include "predict/seasons.h"
#include "predict/station_tide.h"

constexpr int kActivityColumns = 640;
constexpr int kLabelBytes = 6;

// Where the prediction is for.
struct Site {
    int16_t latitude_ddmm;               // north positive
    int16_t longitude_ddmm;              // west positive
    int16_t time_zone_hours;             // hours west, standard time
    const HarmonicTable* tide_table;     // a tide station's table; null elsewhere
    int16_t tide_time_offset_hmm;        // +-HMM from the reference station
    int16_t tide_height_ratio_percent;   // heights relative to the reference station
    // The clock's zone (pc/zone.h): 0, the PC clock, for the system's places
    // and stations; an IANA zone for the database's stations and --tz. The
    // PC clock's rule is that of the year of the date predicted for.
    int16_t zone = kPcClockZone;
    const StationTide* station_tide = nullptr;   // a station of the harmonic database; null elsewhere
};

// Whether the site has a tide to chart.
inline bool site_has_tide(const Site& s) { return s.tide_table != nullptr || s.station_tide != nullptr; }

// The screen the prediction is drawn on.
struct ChartGeometry {
    int16_t max_x;            // W: the screen's maximum x; the pass walks columns 1 .. W-1
    int16_t max_y;            // H: the screen's maximum y
    int16_t tide_span_px;     // tide zero line to the top of the tide axis (negative = up)
    int16_t plot_height_px;   // pixel height of a full activity score
    // 3: tide shown; 0: place without tide; 2 and 1: the same with the tide key pressed.
    int16_t tide_mode;
};

inline bool tide_shown(const ChartGeometry& g) { return g.tide_mode == 3; }

// The tide mode a chart of `site` starts in: 3 (tide shown) for a tide
// station, 2 for a station with the tide hidden, 0 for any other place.
inline int16_t starting_tide_mode(const Site& site, bool tide_hidden = false) {
    if (!site_has_tide(site)) return 0;
    return tide_hidden ? 2 : 3;
}

// Everything one chart draws from.
struct Prediction {
    int64_t start_time;                            // first column: seconds since 1970 UTC
    ClockRule clock;                               // the chart's clock: the site's in the date's year
    DayEvents events[4];                           // the day before the date .. two days after
    float mean_level_ft;                           // Z0 (tide shown only)
    float scale_top_ft;                            // R: the axis top; 100 without the tide
    float pixels_per_foot;                         // tide pixels of a 480-line screen per foot
    int column_count;                              // columns of the pass (W - 1, at most 639)
    float tide_ft[kActivityColumns];               // station heights, index = column (tide shown)
    char labels[kActivityColumns][kLabelBytes];    // clock text of column i at slot i - 1
    float activity_raw[kActivityColumns];          // score after the column pass
    float activity[kActivityColumns];              // smoothed, pixel heights above plot_bottom
    int evaluation_day;                            // the day the species are rated for
    int species_count;                             // tide modes 0 and 2 only
    SpeciesEntry species[kMaxSpecies];             // best first
};

// Where a prediction is when its marks hear of it.
enum class PredictStage {
    events_done,   // events known; the tide and the pass come next
    pass_done,     // pass done, scale and species known; smoothing comes next
};

// What the chart draws during the prediction, called at the step where the
// mark belongs, and the checks it makes. Columns are chart columns (x pixels);
// pix is a tide height in pixels of a 480-line screen (negative = up).
struct ColumnMarks : WorkingBlink {
    virtual void on_stage(PredictStage /*stage*/, const Prediction& /*so_far*/) {}
    virtual void on_tide_shade(int /*column*/, int /*pix*/, bool /*flood*/) {}
    virtual void on_extreme(int /*column*/) {}             // high or low water at this column
    virtual void on_tide_point(int /*column*/, int /*pix*/) {}
    virtual void on_hour_mark(int /*column*/, int /*hour*/, int /*day_index*/) {}
    virtual void on_moon_up(int /*column*/) {}
    virtual void on_moon_span_closed(int /*start*/, int /*start_day*/, int /*column*/, int /*day_index*/) {}
    virtual void on_sun_up(int /*column*/) {}
    virtual void on_sun_span_closed(int /*start*/, int /*start_day*/, int /*column*/, int /*day_index*/) {}
    // Asked before every column of the pass; true stops the prediction there.
    virtual bool break_requested() { return false; }
};
