#pragma once
// The files of quillby-predict: the chart's picture (--png FILE, or - for
// standard output) and its print job (--print MODEL --out FILE), checked
// against each other and written together.
#include <string>

#include "batch/request.h"

// The checks of --png and --out that are the tool's own (standard output,
// one file for two, --print with --out). False with a one-line reason.
bool check_chart_files(const BatchRequest& req, std::string& message);

// Draws the chart of the query's one place and date once, writes it to
// req.png_path (--png; "-" standard output) and prints it into req.out_path
// (--print). Both files are tried first, so a file that can't be written
// (missing or read-only directory, permissions, not a regular file) leaves
// both as they were. False with a one-line reason at the first file that
// fails; that file is then neither made nor changed. The reason is empty when
// standard output was a pipe whose reader has gone.
bool write_chart_files(const BatchRequest& req, std::string& message);
