#include "tools/output.h"

#include <cstring>

std::string fmt_double(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string fmt_float(float value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string iso_date(int year, int month, int day) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

void json_string(std::FILE* out, const char* text) {
    if (!text) {
        std::fputs("null", out);
        return;
    }
    std::fputc('"', out);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        switch (*p) {
            case '"': std::fputs("\\\"", out); break;
            case '\\': std::fputs("\\\\", out); break;
            case '\n': std::fputs("\\n", out); break;
            case '\t': std::fputs("\\t", out); break;
            case '\r': std::fputs("\\r", out); break;
            default:
                if (*p < 0x20)
                    std::fprintf(out, "\\u%04x", *p);
                else
                    std::fputc(*p, out);
        }
    }
    std::fputc('"', out);
}

void csv_field(std::FILE* out, const char* text) {
    if (!std::strpbrk(text, ",\"\n\r")) {
        std::fputs(text, out);
        return;
    }
    std::fputc('"', out);
    for (const char* p = text; *p; ++p) {
        if (*p == '"') std::fputc('"', out);
        std::fputc(*p, out);
    }
    std::fputc('"', out);
}
