#pragma once
// The sections of a prediction's answer: a table keyed by name, each section
// with a JSON writer (one JSON value) and a CSV writer (its rows; the header
// is in the table).
#include <cstdio>
#include <string>

#include "answers/job.h"
#include "answers/query.h"

struct Section {
    const char* name;        // its name (--what, what=) and JSON key
    const char* help;        // one line for --help
    bool is_default;         // printed when --what is not given
    bool dated_rows;         // its CSV rows begin with their own date
    bool from_chart;         // made from the chart's prediction (not the events alone)
    const char* csv_header;  // the CSV header line, without its newline
    const char* csv_header_metres;   // the line when heights are in metres; null: the same
    void (*write_json)(std::string& out, Job& job);
    void (*write_csv)(std::string& out, Job& job);   // the CSV rows
};

// The section of that name, or nullptr.
const Section* find_section(const char* name);
// The section names, comma-separated, for messages.
std::string section_names();
// One line per section for --help.
void print_section_help(std::FILE* out);
// Whether a section the query asks for is made from the chart's prediction.
bool sections_need_chart(const Query& query);
// The sections a query asks for, in output order (its order, else the defaults).
int requested_sections(const Query& query, const Section** list, int capacity);

// Writers of the sections (one file each, section_<name>.cpp).
void write_events_json(std::string& out, Job& job);
void write_events_csv(std::string& out, Job& job);
// section_prediction.cpp
void write_labels_json(std::string& out, Job& job);
void write_labels_csv(std::string& out, Job& job);
void write_tide_json(std::string& out, Job& job);
void write_tide_csv(std::string& out, Job& job);
// section_tides.cpp
void write_tides_json(std::string& out, Job& job);
void write_tides_csv(std::string& out, Job& job);
void write_activity_raw_json(std::string& out, Job& job);
void write_activity_raw_csv(std::string& out, Job& job);
void write_activity_json(std::string& out, Job& job);
void write_activity_csv(std::string& out, Job& job);
void write_species_json(std::string& out, Job& job);
void write_species_csv(std::string& out, Job& job);
// section_periods.cpp
void write_periods_json(std::string& out, Job& job);
void write_periods_csv(std::string& out, Job& job);
