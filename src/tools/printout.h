#pragma once
// --print MODEL --out FILE: the chart's print job, the one its 'P' key runs,
// on any printer model into a file.
#include <string>

#include "pc/graphics.h"
#include "tools/predict_request.h"
#include "tools/sink.h"

// --print MODEL: a model index 0..123, or a name as the printer list shows it
// (any case; a part of a name that only one model holds will do).
bool option_print(PredictRequest& req, const std::string& value, std::string& error);
// --list-printers
bool option_list_printers(PredictRequest& req, const std::string& value, std::string& error);
// The printer models as CSV: index, name, command family, dots per data byte,
// pins, dpi across and down, colour (black, inks or planes).
bool write_printer_list(OutputSink& sink);
// --out FILE
bool option_out(PredictRequest& req, const std::string& value, std::string& error);
// Cross-option checks of --print and --out. False with a reason.
bool check_printout_request(const PredictRequest& req, std::string& error);

// The model `typed` names, or -1 with a one-line reason (unknown, with close
// names when there are any; or the models it could mean).
int printer_for_typed(const std::string& typed, std::string& error);

// Prints the chart drawn on `gc` on req.printer_index into req.out_path.
// False with a one-line reason; the file is then left as it was.
bool print_chart_file(const PredictRequest& req, const GrContext& gc, std::string& error);
