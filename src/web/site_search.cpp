#include "web/site_search.h"

#include <cmath>

#include "answers/json.h"

namespace {

// Degrees to DDMM to the nearest minute, the sign kept.
long ddmm(double degrees) {
    const long minutes = std::lround(std::fabs(degrees) * 60.0);
    const long v = minutes / 60 * 100 + minutes % 60;
    return degrees < 0 ? -v : v;
}

const char* param_of(const NamedPlace& p) {
    switch (p.kind) {
        case NameKind::place: return "place-id";
        case NameKind::coastal_station: return "place-id";
        case NameKind::station: return "station-id";
        case NameKind::town:
        case NameKind::zip: return "town";
    }
    return "place-id";
}

}  // namespace

std::string search_results_json(const LookupAnswer& answer) {
    std::string out = "[";
    for (size_t i = 0; i < answer.found.size(); ++i) {
        const NamedPlace& p = answer.found[i].place;
        const PlaceSummary s = summarize(p);
        out += i > 0 ? ",\n  " : "\n  ";
        JsonObject(out)
            .text("id", s.id.c_str())
            .text("param", param_of(p))
            .text("kind", s.kind)
            .text("name", s.name.c_str())
            .text("area", s.area.c_str())
            .text("region", s.region.c_str())
            .text("country", s.country.c_str())
            .text("zone", s.zone.c_str())
            .integer("population", static_cast<long>(s.population))
            .integer("latitude", ddmm(s.latitude_deg))
            .integer("longitude", ddmm(-s.longitude_deg));
    }
    out += answer.found.empty() ? "]\n" : "\n]\n";
    return out;
}
