#include "tools/predict_model.h"

#include <algorithm>
#include <cstring>

#include "chart/layout.h"
#include "predict/tide.h"
#include "shell/app_state.h"
#include "tools/predict_run.h"

namespace {

PredictionRun run;
bool run_ready = false;

// Steps of a chart draw: scale, events, tide, pass, ratings, smoothing.
void compute() {
    run.column_count = std::min<int>(screen_max_x - 1, kActivityColumns - 1);
    run.tide = tide_shown();
    if (run.tide) {
        tide_scale(*app.tide_table, app.tide_height_ratio);
    } else {
        scale_top_ft = 100.0f;
    }
    clear_activity();
    predict_day_events();
    if (run.tide) {
        // The heights the pass will consume, one per column in order.
        prepare_tide(*app.tide_table, app.tide_time_offset, app.month, app.day);
        for (int i = 1; i <= run.column_count; ++i) run.tide_ft[i] = tide_height_step();
        prepare_tide(*app.tide_table, app.tide_time_offset, app.month, app.day);
    }
    run_column_pass(day_events, nullptr);
    std::memcpy(run.labels, column_labels, sizeof run.labels);
    std::memcpy(run.activity_raw, activity, sizeof run.activity_raw);
    run.evaluation_day = evaluation_day();
    run.species_count = 0;
    if (tide_mode == 0 || tide_mode == 2) {
        run.species_count = sort_species(tide_mode == 0 ? freshwater_species : saltwater_species,
                                         run.evaluation_day, run.species);
    }
    smooth_activity(nullptr);
    std::memcpy(run.activity, activity, sizeof run.activity);
}

}  // namespace

void prediction_forget() {
    run_ready = false;
}

const PredictionRun& predict_prediction() {
    if (!run_ready) {
        compute();
        run_ready = true;
    }
    return run;
}
