#pragma once
// The command line of quillby-predict: its options read into a
// BatchRequest (batch/request.h), its messages, the help.
#include <cstdio>
#include <string>
#include <vector>

#include "answers/problem.h"
#include "batch/request.h"

// One line naming the options, for error messages.
extern const char* const predict_usage_line;
// Fills `req` from the arguments after the program's name. False with a
// one-line reason (without "; see --help") in `message`.
bool parse_batch_request(const std::vector<std::string>& args, BatchRequest& req, std::string& message);
bool parse_batch_request(int argc, char** argv, BatchRequest& req, std::string& message);
// A problem in the tool's words: its options' names ("--place-id wants ...").
std::string batch_problem_text(const Problem& problem);
// Writes the full --help text.
void print_help(std::FILE* out);
