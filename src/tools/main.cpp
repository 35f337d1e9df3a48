// quillby-predict: the predictions of one place and date, for scripts.
#include <cstdio>
#include <string>

#include "pc/clock.h"
#include "shell/app_state.h"
#include "tools/output.h"
#include "tools/places_cli.h"
#include "tools/predict_run.h"
#include "tools/request.h"
#include "tools/sections.h"

namespace {

constexpr int kMaxSections = 32;

// The place as a JSON object.
void write_place_json(std::FILE* out) {
    std::fputs("{\"name\": ", out);
    json_string(out, app.place_name);
    std::fputs(", \"list\": ", out);
    json_string(out, app.list_name);
    std::fprintf(out, ", \"latitude\": %d, \"longitude\": %d, \"time_zone\": %d}", app.latitude,
                 app.longitude, app.time_zone);
}

void write_json(std::FILE* out, const PredictRequest& req, const Section* const* list,
                int count) {
    std::fputs("{\n  \"place\": ", out);
    write_place_json(out);
    std::fprintf(out, ",\n  \"date\": \"%s\"", event_row_date(1).c_str());
    for (int i = 0; i < count; ++i) {
        std::fprintf(out, ",\n  \"%s\": ", list[i]->name);
        list[i]->write_json(out, req);
    }
    std::fputs("\n}\n", out);
}

// Several CSV sections are separated by an empty line; each has its own header.
void write_csv(std::FILE* out, const PredictRequest& req, const Section* const* list,
               int count) {
    for (int i = 0; i < count; ++i) {
        if (i > 0) std::fputc('\n', out);
        list[i]->write_csv(out, req);
    }
}

int usage_error(const std::string& error) {
    std::fprintf(stderr, "quillby-predict: %s; %s\n", error.c_str(), predict_usage_line);
    return 2;
}

int output_error() {
    std::fprintf(stderr, "quillby-predict: could not write the output\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    PredictRequest req;
    std::string error;
    if (!parse_request(argc, argv, req, error)) return usage_error(error);
    if (req.help) {
        print_help(stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (req.list_places) return write_place_list(stdout) ? 0 : output_error();
    clock_init_tz();
    if (req.all_places) return write_all_places(stdout, req) ? 0 : output_error();
    if (!resolve_place(req, error)) return usage_error(error);

    const Section* list[kMaxSections];
    int count = requested_sections(req, list, kMaxSections);
    if (req.format == OutputFormat::json)
        write_json(stdout, req, list, count);
    else
        write_csv(stdout, req, list, count);

    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "quillby-predict: could not write the output\n");
        return 1;
    }
    return 0;
}
