/*
 * Appends numbers, clock times, dates and quoted strings to a caller's text, so that the JSON and
 * CSV writers spell a value alike. The functions that take `out` add at its end and keep what it
 * holds; iso_date and quoted return a text of their own. Nothing is kept between calls.
 */
#include "answers/formats.h"

#include "pc/message_text.h"

#include <cstdio>
#include <charconv>
#include <cstring>

#include "astro/timecalc.h"

// to_chars with a precision prints as printf's %g does, without its overhead.
void put_double(std::string& out, double value) {
    char text[40];
    // 17 significant digits bring back the same double when read. to_chars writes no terminating
    // zero, so r.ptr marks the end.
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    out.append(text, r.ptr);
}

void put_float(std::string& out, float value) {
    char text[40];
    // Nine digits are enough to bring back the same float, and widening to double first changes no
    // value.
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, 9);
    out.append(text, r.ptr);
}

void put_int(std::string& out, long value) {
    char text[24];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    out.append(text, r.ptr);
}

void put_clock_text(std::string& out, double hours) {
    char text[kClockTextBytes];
    const int n = format_clock_time(hours, text);
    // Skips the leading blanks; a text of blanks alone is appended whole.
    int first = 0;
    while (first < n && text[first] == ' ') ++first;
    out.append(first < n ? text + first : text, static_cast<size_t>(first < n ? n - first : n));
}

std::string iso_date(int year, int month, int day) {
    // The direct path below has room for exactly four, two and two digits, so other values go
    // through snprintf: year 12024 keeps its five digits.
    if (year < 0 || year > 9999 || month < 0 || month > 99 || day < 0 || day > 99) {
        char text[40];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
        return text;
    }
    // For 1987 the digits are 1987/1000 = 1, 19%10 = 9, 198%10 = 8 and 1987%10 = 7. The array has
    // no terminating zero, hence the explicit size.
    const char text[] = {static_cast<char>('0' + year / 1000), static_cast<char>('0' + year / 100 % 10),
                         static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10), '-',
                         static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10), '-',
                         static_cast<char>('0' + day / 10), static_cast<char>('0' + day % 10)};
    return std::string(text, sizeof text);
}

void json_string(std::string& out, const char* text) {
    if (!text) {
        out += "null";
        return;
    }
    out += '"';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        switch (*p) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (*p < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", *p);
                    out += esc;
                } else {
                    out += static_cast<char>(*p);
                }
        }
    }
    out += '"';
}

void csv_field(std::string& out, const char* text) {
    if (!std::strpbrk(text, ",\"\n\r")) {
        out += text;
        return;
    }
    out += '"';
    for (const char* p = text; *p; ++p) {
        // A quote inside a quoted field is doubled: 5" pipe becomes "5"" pipe".
        if (*p == '"') out += '"';
        out += *p;
    }
    out += '"';
}

std::string quoted(const std::string& typed) { return message_quoted(typed); }
