#pragma once
// Output sections of quillby-predict: a table keyed by name, each section
// with a JSON writer (one JSON value) and a CSV writer (a header line and rows).
#include <cstdio>
#include <string>

#include "tools/request.h"

struct Section {
    const char* name;        // --what name and JSON key
    const char* help;        // one line for --help
    bool is_default;         // printed when --what is not given
    void (*write_json)(std::FILE* out, const PredictRequest& req);
    void (*write_csv)(std::FILE* out, const PredictRequest& req);
};

// The section of that name, or nullptr.
const Section* find_section(const char* name);
// The section names, comma-separated, for messages.
std::string section_names();
// One line per section for --help.
void print_section_help(std::FILE* out);
// The sections a request asks for, in output order (--what order, else the defaults).
int requested_sections(const PredictRequest& req, const Section** list, int capacity);

// Writers of the sections (one file each, section_<name>.cpp).
void write_events_json(std::FILE* out, const PredictRequest& req);
void write_events_csv(std::FILE* out, const PredictRequest& req);
// section_prediction.cpp
void write_labels_json(std::FILE* out, const PredictRequest& req);
void write_labels_csv(std::FILE* out, const PredictRequest& req);
void write_tide_json(std::FILE* out, const PredictRequest& req);
void write_tide_csv(std::FILE* out, const PredictRequest& req);
void write_activity_raw_json(std::FILE* out, const PredictRequest& req);
void write_activity_raw_csv(std::FILE* out, const PredictRequest& req);
void write_activity_json(std::FILE* out, const PredictRequest& req);
void write_activity_csv(std::FILE* out, const PredictRequest& req);
void write_species_json(std::FILE* out, const PredictRequest& req);
void write_species_csv(std::FILE* out, const PredictRequest& req);
