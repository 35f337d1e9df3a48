#pragma once
// The harmonic tide of a reference station, evaluated once per chart column.
#include <cstdint>

#include "astro/events.h"
#include "predict/constituents.h"
#include "predict/harmonic_table.h"

constexpr int kQuarterWaveEntries = 2050;

// The tide scale of a chart, feet.
struct TideScale {
    float mean_level_ft;   // Z0: station mean sea level above the chart's zero
    float scale_top_ft;    // R: top of the axis
};

// Z0 and R (feet) for `table` and the place's height ratio (percent).
TideScale tide_scale(const HarmonicTable& table, int ratio_percent);

// Hours from 00:00 on 1 January of the date's year to the chart's first column
// (16:00 of the day before the date), shifted by the place's time offset
// (+-HMM); a start before the year is moved a day later.
double tide_start_hour(int time_offset_hmm, const CivilDate& date);

// One constituent of a chart.
struct PreparedConstituent {
    float amplitude_ft;   // effective amplitude, feet
    float phase;          // current argument, circle units, 0 <= phase < 8192
    float step;           // advance per column, circle units
};

// The constituents in use (non-zero amplitude) of one chart, stepped column by column.
struct PreparedTide {
    PreparedConstituent entry[kConstituentCount];
    int count;
    float mean_level_ft;  // Z0, added to every height
};

// The prepared constituent list for `table`, the place's time offset (+-HMM)
// and the date; the first tide_height_step() gives the height at column 1.
PreparedTide prepare_tide(const HarmonicTable& table, int time_offset_hmm, const CivilDate& date);

// Returns the station's tide height (feet, Z0 included) at the current column,
// then advances to the next column (6 minutes later).
float tide_height_step(PreparedTide& tide);

// The heights tide_height_step would give for the next `count` columns, into
// heights_ft[0 .. count-1]: the same floats, computed in SIMD lanes on x86-64
// (stepwise elsewhere) by the widest kernel the processor has; `tide` is not
// advanced.
void tide_heights(const PreparedTide& tide, int count, float* heights_ft);

// The ways tide_heights can compute: one after another, or in SSE2 or AVX2 lanes.
enum class TideKernel { stepwise, sse2, avx2 };

// Whether this build and processor have the kernel.
bool tide_kernel_available(TideKernel kernel);

// tide_heights by one kernel (stepwise if it is not available).
void tide_heights_by(TideKernel kernel, const PreparedTide& tide, int count, float* heights_ft);

// Entry k of the quarter-wave cosine table: cos(k * 90 deg / 2048) to 6 decimals.
float quarter_wave_cosine(int k);

// The table's cosine for a phase in circle units (0 <= phase < 8192), with the
// quadrant index rules of the tide sum.
float phase_cosine(float phase_circle);
