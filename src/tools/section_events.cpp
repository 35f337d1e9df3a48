// The "events" section: the four rows of DayEvents.
#include <string>

#include "astro/timecalc.h"
#include "tools/output.h"
#include "tools/predict_run.h"
#include "tools/sections.h"

namespace {

// A clock text without the leading space of single-digit hours ("5:38").
std::string clock_text(double hours) {
    std::string text = format_clock_time(hours);
    size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? text : text.substr(first);
}

struct TimeField {
    const char* name;
    double DayEvents::*hours;
};

const TimeField kTimeFields[] = {
    {"sunrise", &DayEvents::sunrise},
    {"sunset", &DayEvents::sunset},
    {"moonrise", &DayEvents::moonrise},
    {"moonset", &DayEvents::moonset},
};

}  // namespace

void write_events_json(std::FILE* out, const PredictRequest&) {
    const DayEvents* rows = predict_day_events();
    std::fputs("[\n", out);
    for (int i = 0; i < 4; ++i) {
        const DayEvents& row = rows[i];
        std::fprintf(out, "    {\"date\": \"%s\"", event_row_date(i).c_str());
        for (const TimeField& f : kTimeFields)
            std::fprintf(out, ", \"%s\": %s, \"%s_text\": \"%s\"", f.name,
                         fmt_double(row.*f.hours).c_str(), f.name,
                         clock_text(row.*f.hours).c_str());
        std::fprintf(out, ", \"illumination\": %s, \"closeness\": %s}%s\n",
                     fmt_float(row.illumination).c_str(), fmt_float(row.closeness).c_str(),
                     i < 3 ? "," : "");
    }
    std::fputs("  ]", out);
}

void write_events_csv(std::FILE* out, const PredictRequest&) {
    const DayEvents* rows = predict_day_events();
    std::fputs("date", out);
    for (const TimeField& f : kTimeFields) std::fprintf(out, ",%s,%s_text", f.name, f.name);
    std::fputs(",illumination,closeness\n", out);
    for (int i = 0; i < 4; ++i) {
        const DayEvents& row = rows[i];
        std::fputs(event_row_date(i).c_str(), out);
        for (const TimeField& f : kTimeFields)
            std::fprintf(out, ",%s,%s", fmt_double(row.*f.hours).c_str(),
                         clock_text(row.*f.hours).c_str());
        std::fprintf(out, ",%s,%s\n", fmt_float(row.illumination).c_str(),
                     fmt_float(row.closeness).c_str());
    }
}
