#pragma once
// One CSV row appended to an output text, field by field: commas between
// the fields, quotes where a text needs them, a newline at its end.
#include <string>

class CsvRow {
public:
    explicit CsvRow(std::string& out) : out_(out) {}
    CsvRow(const CsvRow&) = delete;
    CsvRow& operator=(const CsvRow&) = delete;

    CsvRow& text(const char* value);
    CsvRow& text(const std::string& value) { return text(value.c_str()); }
    CsvRow& integer(long value);
    CsvRow& number(double value);   // "%.17g"
    CsvRow& number(float value);    // "%.9g"
    CsvRow& empty();
    CsvRow& raw(const std::string& value);   // a field already written
    // Hours and their clock text (empty when `none`): 5.6,5:36.
    CsvRow& hours(double value, bool none = false);
    // Ends the row (also done when it goes out of scope).
    void end();
    ~CsvRow() { end(); }

private:
    std::string& field();
    std::string& out_;
    bool first_ = true;
    bool ended_ = false;
};
