/*
 * Appends one CSV row to the caller's string; field() puts the comma before each cell but the
 * first.
 */
#include "answers/csv.h"

#include "answers/formats.h"

std::string& CsvRow::field() {
    if (!first_) out_ += ',';
    first_ = false;
    return out_;
}

CsvRow& CsvRow::text(const char* value) {
    csv_field(field(), value);
    return *this;
}

CsvRow& CsvRow::integer(long value) {
    put_int(field(), value);
    return *this;
}

CsvRow& CsvRow::number(double value) {
    put_double(field(), value);
    return *this;
}

CsvRow& CsvRow::number(float value) {
    put_float(field(), value);
    return *this;
}

CsvRow& CsvRow::empty() {
    field();
    return *this;
}

// Appends the value unescaped, so a comma in it starts another column.
CsvRow& CsvRow::raw(const std::string& value) {
    field() += value;
    return *this;
}

// Fills two columns; with `none` the clock text stays blank but keeps its comma.
CsvRow& CsvRow::hours(double value, bool none) {
    number(value);
    std::string& out = field();
    if (!none) put_clock_text(out, value);
    return *this;
}

void CsvRow::end() {
    // A repeated call adds no blank line.
    if (ended_) return;
    ended_ = true;
    out_ += '\n';
}
