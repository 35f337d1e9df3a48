#pragma once
// The chart's print job, the one its 'P' key runs, on any printer model,
// and the printer models by the names people type.
#include <cstdint>
#include <string>

#include "answers/problem.h"
#include "answers/sink.h"
#include "pc/graphics.h"

// The model `typed` names (an index 0..123, or a name as the printer list
// shows it: any case; a part of a name that only one model holds will do),
// or -1 with the problem (unknown, with close names when there are any; or
// the models it could mean).
int printer_for_typed(const std::string& typed, Problem& problem);

// Prints the chart drawn on `gc` on printer model `printer` into the sink.
// False with the problem when the job failed, or when the sink did.
bool write_print_job(const GrContext& gc, int printer, OutputSink& sink, Problem& problem);
// "printer model NAME could not print the chart (error 0XXh)".
std::string print_failure_text(int printer, uint16_t code);
