// The sections of the prediction: "labels", "tide", "activity_raw",
// "activity" and "species".
#include "answers/csv.h"
#include "answers/formats.h"
#include "answers/json.h"
#include "answers/sections.h"

namespace {

constexpr int kPerLine = 10;   // JSON array values per line

// Writes values first..last of a float array as a JSON array.
void json_floats(std::string& out, const float* values, int first, int last) {
    // Both bounds are included. A last below first skips the loop and leaves an array without
    // values, which is how a chart without the tide comes out.
    out += '[';
    for (int i = first; i <= last; ++i) {
        // Counts from first, not from 0: for columns 1 to 25 the lines begin at columns 1, 11 and
        // 21. The first value gets no comma before it.
        if ((i - first) % kPerLine == 0) out += i == first ? "\n    " : ",\n    ";
        else out += ", ";
        put_float(out, values[i]);
    }
    out += "\n  ]";
}

// One row "column,value" per column first..last.
void csv_floats(std::string& out, const float* values, int first, int last) {
    // The column number written is the array index itself, so the first row is 0 for activity and
    // 1 for the tide.
    for (int i = first; i <= last; ++i) CsvRow(out).integer(i).number(values[i]);
}

// The last column with a tide height: none without the tide.
int last_tide_column(Job& job) {
    // Callers start at column 1, so a result of 0 makes their range empty.
    const Prediction& p = job_prediction(job);
    return tide_shown(job.geometry) && site_has_tide(job.place->site) ? p.column_count : 0;
}

}  // namespace

void write_labels_json(std::string& out, Job& job) {
    const Prediction& p = job_prediction(job);
    out += '[';
    for (int i = 1; i <= p.column_count; ++i) {
        if ((i - 1) % kPerLine == 0) out += i == 1 ? "\n    " : ",\n    ";
        else out += ", ";
        // Columns count from 1 but the labels are stored from 0: column 1 takes labels[0].
        json_string(out, p.labels[i - 1]);
    }
    out += "\n  ]";
}

void write_labels_csv(std::string& out, Job& job) {
    const Prediction& p = job_prediction(job);
    for (int i = 1; i <= p.column_count; ++i) CsvRow(out).integer(i).raw(p.labels[i - 1]);
}

// The chart's tide heights (feet) in the job's unit.
const float* tide_heights(Job& job, float (&metres)[kActivityColumns]) {
    // In feet the result points into the prediction and the buffer stays untouched. In metres it
    // points into the caller's buffer, so it must not outlive that buffer.
    const float* feet = job_prediction(job).tide_ft;
    if (job.units == TideUnit::feet) return feet;
    // Converts the whole array, column 0 included, whatever range the caller goes on to write.
    for (int i = 0; i < kActivityColumns; ++i) metres[i] = static_cast<float>(feet[i] * kMetresPerFoot);
    return metres;
}

void write_tide_json(std::string& out, Job& job) {
    float metres[kActivityColumns];
    json_floats(out, tide_heights(job, metres), 1, last_tide_column(job));
}

void write_tide_csv(std::string& out, Job& job) {
    float metres[kActivityColumns];
    csv_floats(out, tide_heights(job, metres), 1, last_tide_column(job));
}

void write_activity_raw_json(std::string& out, Job& job) {
    // Runs from column 0 over the full array, without regard to column_count, unlike labels and
    // tide.
    json_floats(out, job_prediction(job).activity_raw, 0, kActivityColumns - 1);
}

void write_activity_raw_csv(std::string& out, Job& job) {
    csv_floats(out, job_prediction(job).activity_raw, 0, kActivityColumns - 1);
}

void write_activity_json(std::string& out, Job& job) {
    json_floats(out, job_prediction(job).activity, 0, kActivityColumns - 1);
}

void write_activity_csv(std::string& out, Job& job) {
    csv_floats(out, job_prediction(job).activity, 0, kActivityColumns - 1);
}

void write_species_json(std::string& out, Job& job) {
    const Prediction& p = job_prediction(job);
    out += '[';
    for (int k = 0; k < p.species_count; ++k) {
        out += k == 0 ? "\n    " : ",\n    ";
        JsonObject(out).text("name", p.species[k].name).integer("value", p.species[k].value);
    }
    // An empty list closes as "[]" on one line, unlike the float arrays.
    out += p.species_count > 0 ? "\n  ]" : "]";
}

void write_species_csv(std::string& out, Job& job) {
    const Prediction& p = job_prediction(job);
    // The rank is the position in the species array plus 1; nothing is sorted here.
    for (int k = 0; k < p.species_count; ++k) CsvRow(out).integer(k + 1).text(p.species[k].name).integer(p.species[k].value);
}
