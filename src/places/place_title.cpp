// The name a chart's title shows a place by. Apart from place_id.cpp, so that
// a program that only titles its places (the interactive one) links no town.
#include <cstdio>

#include "places/place_id.h"
#include "places/place_names.h"
#include "places/stations.h"

void place_title(const PlaceRecord& record, char (&out)[32]) {
    if (record.station_id > 0) {
        std::snprintf(out, sizeof out, "%s", station_title(record.station_id - 1, sizeof out - 1).c_str());
        return;
    }
    if (record.town >= 0) {
        std::snprintf(out, sizeof out, "%s", cp437_text(record.name).c_str());
        return;
    }
    if (record.zip >= 0) {
        std::snprintf(out, sizeof out, "%05d %s", record.zip, cp437_text(record.name).c_str());
        return;
    }
    if (record.name) {
        std::snprintf(out, sizeof out, "%s", display_name(record.name).text);
        return;
    }
    const int lat = record.site.latitude_ddmm, lon = record.site.longitude_ddmm;
    std::snprintf(out, sizeof out, "%d\xF8%02d' %c, %d\xF8%02d' %c", (lat < 0 ? -lat : lat) / 100,
                  (lat < 0 ? -lat : lat) % 100, lat < 0 ? 'S' : 'N', (lon < 0 ? -lon : lon) / 100,
                  (lon < 0 ? -lon : lon) % 100, lon < 0 ? 'E' : 'W');
}
