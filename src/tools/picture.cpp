#include "tools/picture.h"

#include <cstdio>
#include <memory>

#include "chart/chart.h"
#include "frontend/headless/headless_png.h"
#include "pc/graphics.h"
#include "tools/job.h"
#include "tools/printout.h"

namespace {

// Lines of the screen of each kind.
constexpr int kKindLines[3] = {200, 350, 480};

}  // namespace

bool option_png(PredictRequest& req, const std::string& value, std::string& error) {
    if (value.empty()) {
        error = "--png wants a file name";
        return false;
    }
    req.have_png = true;
    req.png_path = value;
    return true;
}

bool check_picture_request(const PredictRequest& req, std::string& error) {
    if (!req.have_png) return true;
    if (req.all_places || req.list_places) {
        error = "--png draws the chart of one place (--at, --station or --place)";
        return false;
    }
    if (req.date_range) {
        error = "--png draws the chart of one date; give --date MM-DD";
        return false;
    }
    return true;
}

bool draw_request_chart(const PredictRequest& req, GrContext& gc, std::string& error) {
    const Target target = request_target(req);
    ChartRequest chart = {};
    chart.site = target.site;
    chart.date = req.dates.front();
    place_title(target, chart.place_title);
    chart.tide_mode = target_geometry(req, target).tide_mode;

    gr_select_adapter_lines(gc, kKindLines[req.have_kind ? req.screen_kind : 2]);
    const ChartResult drawn = draw_chart_picture(gc, chart);
    if (drawn.exit_code == 0) return true;
    // The program's one-line message, without its leading blank and newline.
    const std::string& m = drawn.message;
    const size_t first = m.find_first_not_of(' '), last = m.find_last_not_of('\n');
    error = first == std::string::npos || last < first ? "the chart could not be drawn"
                                                       : m.substr(first, last - first + 1);
    return false;
}

bool write_chart_files(const PredictRequest& req, std::string& error) {
    // A context of the picture's own: nothing of the PC's screen is touched.
    const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
    return draw_request_chart(req, *gc, error) &&
           (!req.have_png || headless_save_screen_png(*gc, req.png_path.c_str(), &error)) &&
           (!req.have_print || print_chart_file(req, *gc, error));
}
