#pragma once
// One JSON object appended to an output text, member by member: inline
// ({"a": 1, "b": "x"}) or one member per line, in the layout every answer
// of the system has.
#include <string>

class JsonObject {
public:
    // Opens the object. With `line` (e.g. "\n  "), each member begins on a
    // line of its own and the closing brace on one after them (`outer`
    // before it, the indent of the line the object is on).
    explicit JsonObject(std::string& out, const char* line = nullptr, const char* outer = "");
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    // A member's name and colon; the caller appends its value.
    std::string& key(const char* name);
    // The next member begins on a line of its own, after `indent`.
    JsonObject& next_line(const char* indent);

    JsonObject& text(const char* name, const char* value);   // null for a null value
    JsonObject& text(const char* name, const std::string& value) { return text(name, value.c_str()); }
    JsonObject& integer(const char* name, long value);
    JsonObject& number(const char* name, double value);      // "%.17g"
    JsonObject& number(const char* name, float value);       // "%.9g"
    JsonObject& null(const char* name);
    JsonObject& raw(const char* name, const std::string& value);   // a value already written
    // The clock text of hours ("5:36").
    JsonObject& clock(const char* name, double hours);
    // Hours and their clock text: "NAME": 5.6, "NAME_text": "5:36" (both null when `none`).
    JsonObject& hours(const char* name, double value, bool none = false);

    // Closes it (also done when it goes out of scope).
    void close();
    ~JsonObject() { close(); }

private:
    std::string& out_;
    const char* line_;
    const char* outer_;
    const char* next_line_ = nullptr;
    bool first_ = true;
    bool closed_ = false;
};
