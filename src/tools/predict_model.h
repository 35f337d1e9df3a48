#pragma once
// The prediction of the request's chart: tide heights, column labels and the
// activity curve before and after smoothing, computed once on first use.
#include "predict/activity.h"
#include "predict/seasons.h"

struct PredictionRun {
    int column_count;                                  // columns of the pass (W - 1)
    bool tide;                                         // tide mode 3: tide_ft holds heights
    float tide_ft[kActivityColumns];                   // station heights, index = column
    char labels[kActivityColumns][kLabelBytes];        // index = column - 1
    float activity_raw[kActivityColumns];              // after the column pass
    float activity[kActivityColumns];                  // smoothed and scaled, pixels
    int species_count;                                 // tide modes 0 and 2 only
    SpeciesEntry species[kMaxSpecies];                 // best first
    int evaluation_day;
};

// The chart's prediction for app's place and date and the chart settings,
// computed the way a chart draw computes it.
const PredictionRun& predict_prediction();
// Forgets the prediction computed so far (predict_forget).
void prediction_forget();
