#pragma once
// Number, text and date formats shared by the JSON and CSV writers.
#include <cstdio>
#include <string>

// A double with full precision ("%.17g").
std::string fmt_double(double value);
// A float with full precision ("%.9g").
std::string fmt_float(float value);
// "YYYY-MM-DD" of a date (month 1..12).
std::string iso_date(int year, int month, int day);
// Writes `text` as a JSON string, or null when text is null.
void json_string(std::FILE* out, const char* text);
// Writes `text` as one CSV field, quoted when it holds a comma, quote or newline.
void csv_field(std::FILE* out, const char* text);
