// Resolving the request's place and date into app.
#include "shell/app_state.h"
#include "tools/places_cli.h"
#include "tools/predict_run.h"
#include "tools/station.h"

bool resolve_place(const PredictRequest& req, std::string& error) {
    apply_chart_options(req);
    if (req.have_station) return resolve_station(req, error);
    if (req.have_place) return resolve_named_place(req, error);
    if (!req.have_at) {
        error = "no place given";
        return false;
    }
    app.place_name = nullptr;
    app.list_name = nullptr;
    app.latitude = static_cast<int16_t>(req.latitude_ddmm);
    app.longitude = static_cast<int16_t>(req.longitude_ddmm);
    app.time_zone = static_cast<int16_t>(req.time_zone_hours);
    app.tide_table = nullptr;
    app.tide_time_offset = 0;
    app.tide_height_ratio = 100;
    app.month = static_cast<int16_t>(req.month);
    app.day = static_cast<int16_t>(req.day);
    return true;
}
