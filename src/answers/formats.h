#pragma once
// Number, text and date formats shared by the JSON and CSV writers, appended
// to an output text.
#include <cstdio>
#include <string>

// A double with full precision ("%.17g").
void put_double(std::string& out, double value);
// A float with full precision ("%.9g").
void put_float(std::string& out, float value);
void put_int(std::string& out, long value);
// The chart's clock text of decimal hours without its leading blank ("5:38", "24:00").
void put_clock_text(std::string& out, double hours);
// "YYYY-MM-DD" of a date (month 1..12).
std::string iso_date(int year, int month, int day);
// `text` as a JSON string, or null when text is null.
void json_string(std::string& out, const char* text);
// `text` as one CSV field, quoted when it holds a comma, quote or newline.
void csv_field(std::string& out, const char* text);
// What the user typed, for a message: in double quotes, escaped and cut as
// message_quoted (pc/message_text.h) does.
std::string quoted(const std::string& typed);
