#pragma once
// What one run of quillby-predict is asked: the query, and the files and
// threads that are the tool's own.
#include <string>

#include "answers/query.h"

// What the run does instead of answering the query; of several given, the
// last of this list.
enum class BatchMode { answer, list_stations, list_towns, list_printers, version, help };

struct BatchRequest {
    BatchMode mode = BatchMode::answer;
    Query query;
    std::string png_path;   // --png FILE ("-": standard output); query.picture when given
    std::string out_path;   // --out FILE, the file of the print job
    std::string pdf_path;   // --pdf FILE; query.pdf when given
    int jobs = 0;           // --jobs N for --all-places; 0: one per core
};
