#pragma once
// The harmonic tide of a reference station, evaluated once per chart column.
#include <cstdint>

#include "places/types.h"

constexpr int kQuarterWaveEntries = 2050;

// Tide scale of the current chart, feet.
extern float mean_level_ft;   // Z0: station mean sea level above the chart's zero
extern float scale_top_ft;    // R: top of the axis; 100.0 when the tide is not shown

// Sets Z0 and R (feet) for `table` and the place's height ratio (percent).
void tide_scale(const HarmonicTable& table, int ratio_percent);

// Hours from 00:00 on 1 January of the program year to the chart's first column
// (16:00 of the day before the chosen date), shifted by the place's time offset
// (+-HMM); a start before the year is moved a day later.
double tide_start_hour(int time_offset_hmm, int month, int day);

// Builds the prepared constituent list for `table`, the place's time offset
// (+-HMM) and the chosen month (0..11) and day; the next tide_height_step()
// gives the height at column 1.
void prepare_tide(const HarmonicTable& table, int time_offset_hmm, int month, int day);

// Returns the station's tide height (feet, Z0 included) at the current column,
// then advances to the next column (6 minutes later).
float tide_height_step();

// Number of constituents in the prepared list (those with a non-zero amplitude).
int prepared_constituent_count();

// Entry k of the quarter-wave cosine table: cos(k * 90 deg / 2048) to 6 decimals.
float quarter_wave_cosine(int k);

// The table's cosine for a phase in circle units (0 <= phase < 8192), with the
// quadrant index rules of the tide sum.
float phase_cosine(float phase_circle);
