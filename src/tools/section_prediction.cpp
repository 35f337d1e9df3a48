// The sections of the prediction: "labels", "tide", "activity_raw",
// "activity" and "species".
#include "tools/output.h"
#include "tools/predict_model.h"
#include "tools/sections.h"

namespace {

constexpr int kPerLine = 10;   // JSON array values per line

// Writes values first..last of a float array as a JSON array.
void json_floats(std::FILE* out, const float* values, int first, int last) {
    std::fputs("[", out);
    for (int i = first; i <= last; ++i) {
        if ((i - first) % kPerLine == 0) std::fputs(i == first ? "\n    " : ",\n    ", out);
        else std::fputs(", ", out);
        std::fputs(fmt_float(values[i]).c_str(), out);
    }
    std::fputs("\n  ]", out);
}

// Writes "column,<name>" and one row per column first..last.
void csv_floats(std::FILE* out, const char* name, const float* values, int first, int last) {
    std::fprintf(out, "column,%s\n", name);
    for (int i = first; i <= last; ++i) std::fprintf(out, "%d,%s\n", i, fmt_float(values[i]).c_str());
}

}  // namespace

void write_labels_json(std::FILE* out, const PredictRequest&) {
    const PredictionRun& run = predict_prediction();
    std::fputs("[", out);
    for (int i = 1; i <= run.column_count; ++i) {
        if ((i - 1) % kPerLine == 0) std::fputs(i == 1 ? "\n    " : ",\n    ", out);
        else std::fputs(", ", out);
        json_string(out, run.labels[i - 1]);
    }
    std::fputs("\n  ]", out);
}

void write_labels_csv(std::FILE* out, const PredictRequest&) {
    const PredictionRun& run = predict_prediction();
    std::fputs("column,label\n", out);
    for (int i = 1; i <= run.column_count; ++i) std::fprintf(out, "%d,%s\n", i, run.labels[i - 1]);
}

void write_tide_json(std::FILE* out, const PredictRequest&) {
    const PredictionRun& run = predict_prediction();
    json_floats(out, run.tide_ft, 1, run.tide ? run.column_count : 0);
}

void write_tide_csv(std::FILE* out, const PredictRequest&) {
    const PredictionRun& run = predict_prediction();
    csv_floats(out, "tide_ft", run.tide_ft, 1, run.tide ? run.column_count : 0);
}

void write_activity_raw_json(std::FILE* out, const PredictRequest&) {
    json_floats(out, predict_prediction().activity_raw, 0, kActivityColumns - 1);
}

void write_activity_raw_csv(std::FILE* out, const PredictRequest&) {
    csv_floats(out, "activity_raw", predict_prediction().activity_raw, 0, kActivityColumns - 1);
}

void write_activity_json(std::FILE* out, const PredictRequest&) {
    json_floats(out, predict_prediction().activity, 0, kActivityColumns - 1);
}

void write_activity_csv(std::FILE* out, const PredictRequest&) {
    csv_floats(out, "activity", predict_prediction().activity, 0, kActivityColumns - 1);
}

void write_species_json(std::FILE* out, const PredictRequest&) {
    const PredictionRun& run = predict_prediction();
    std::fputs("[", out);
    for (int k = 0; k < run.species_count; ++k) {
        std::fputs(k == 0 ? "\n    {\"name\": " : ",\n    {\"name\": ", out);
        json_string(out, run.species[k].name);
        std::fprintf(out, ", \"value\": %d}", run.species[k].value);
    }
    std::fputs(run.species_count > 0 ? "\n  ]" : "]", out);
}

void write_species_csv(std::FILE* out, const PredictRequest&) {
    const PredictionRun& run = predict_prediction();
    std::fputs("rank,name,value\n", out);
    for (int k = 0; k < run.species_count; ++k) {
        std::fprintf(out, "%d,", k + 1);
        csv_field(out, run.species[k].name);
        std::fprintf(out, ",%d\n", run.species[k].value);
    }
}
