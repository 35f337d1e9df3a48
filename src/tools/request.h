#pragma once
// The command line of quillby-predict: its options read into a
// PredictRequest (predict_request.h), and the help.
#include <cstdio>
#include <string>

#include "tools/predict_request.h"

// One line naming the options, for error messages.
extern const char* const predict_usage_line;
// Fills `req` from the arguments. False with a one-line reason in `error`.
bool parse_request(int argc, char** argv, PredictRequest& req, std::string& error);
// The same for the arguments after the program's name.
bool parse_request(const std::vector<std::string>& args, PredictRequest& req, std::string& error);
// Writes the full --help text.
void print_help(std::FILE* out);
