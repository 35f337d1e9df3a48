#pragma once
// --png FILE: the chart of the request's place and date as a PNG picture,
// drawn by the chart's own code on the headless graphics screen (which
// --print prints as well).
#include <string>

#include "pc/graphics.h"
#include "tools/predict_request.h"

// --png FILE
bool option_png(PredictRequest& req, const std::string& value, std::string& error);
// Cross-option checks of --png. False with a reason.
bool check_picture_request(const PredictRequest& req, std::string& error);

// Draws the chart of the request's one place and its date on `gc` (the screen
// kind of --kind, the tide of --tide), where the caller reads it. False with
// the chart's one-line message when graphics mode failed. Any thread, each on
// a context of its own.
bool draw_request_chart(const PredictRequest& req, GrContext& gc, std::string& error);

// Draws the chart of the request's one place and its date once, writes it to
// req.png_path (--png; "-" standard output) and prints it into req.out_path
// (--print). Both files are tried first, so a file that can't be written
// (missing or read-only directory, permissions, not a regular file) leaves
// both as they were. False with a one-line reason at the first file that
// fails; that file is then neither made nor changed. The reason is empty when
// standard output was a pipe whose reader has gone.
bool write_chart_files(const PredictRequest& req, std::string& error);
