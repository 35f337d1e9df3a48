/*
 * Writes a JSON object straight into the output text as its members are named. Each value method
 * goes through key(), which decides the separator and the line break, then appends the value;
 * close() adds the brace once.
 */
#include "answers/json.h"

#include "answers/formats.h"

JsonObject::JsonObject(std::string& out, const char* line, const char* outer) : out_(out), line_(line), outer_(outer) {
    out_ += '{';
}

// Returns the whole output text, so the value must be appended before another member is begun. The
// name is written as given, without escaping.
std::string& JsonObject::key(const char* name) {
    // A requested line break serves one member and takes precedence over the object's own `line_`.
    // Its text is held by pointer until then, so it must live that long.
    if (next_line_) {
        out_ += first_ ? "" : ",";
        out_ += next_line_;
        next_line_ = nullptr;
    } else if (line_) {
        out_ += first_ ? "" : ",";
        out_ += line_;
    } else if (!first_) {
        out_ += ", ";
    }
    first_ = false;
    out_ += '"';
    out_ += name;
    out_ += "\": ";
    return out_;
}

JsonObject& JsonObject::next_line(const char* indent) {
    next_line_ = indent;
    return *this;
}

JsonObject& JsonObject::text(const char* name, const char* value) {
    json_string(key(name), value);
    return *this;
}

JsonObject& JsonObject::integer(const char* name, long value) {
    put_int(key(name), value);
    return *this;
}

JsonObject& JsonObject::number(const char* name, double value) {
    put_double(key(name), value);
    return *this;
}

JsonObject& JsonObject::number(const char* name, float value) {
    put_float(key(name), value);
    return *this;
}

JsonObject& JsonObject::null(const char* name) {
    key(name) += "null";
    return *this;
}

JsonObject& JsonObject::raw(const char* name, const std::string& value) {
    key(name) += value;
    return *this;
}

JsonObject& JsonObject::clock(const char* name, double hours) {
    std::string& out = key(name);
    out += '"';
    put_clock_text(out, hours);
    out += '"';
    return *this;
}

JsonObject& JsonObject::hours(const char* name, double value, bool none) {
    const std::string text_name = std::string(name) + "_text";
    // Both members are written even without a value, so a reader finds the same names in either
    // case.
    if (none) return null(name).null(text_name.c_str());
    return number(name, value).clock(text_name.c_str(), value);
}

void JsonObject::close() {
    // An explicit close() is followed by the destructor's, which must not add a second brace.
    if (closed_) return;
    closed_ = true;
    if (line_) {
        out_ += '\n';
        out_ += outer_;
    }
    out_ += '}';
}
