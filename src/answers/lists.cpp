/*
 * Writes the tables of places, tide stations, printers and towns, and the answer for the station
 * nearest a place. Each writer builds rows in the sink's text through CsvRow or JsonObject, whose
 * destructors finish the row or object, and ends with sink_flush, whose result it returns. The
 * place and town lists also flush on the way, to keep the text from growing with the whole table.
 */
#include "answers/lists.h"

#include <cstdio>

#include "answers/csv.h"
#include "answers/job.h"
#include "answers/json.h"
#include "places/current.h"
#include "places/stations.h"
#include "places/lookup.h"
#include "places/tables.h"
#include "places/towns.h"
#include "print/printer_defs.h"
#include "print/printer_names.h"

namespace {

// Divides kilometres to give miles: 100 km is printed as 62.1.
constexpr double kKmPerMile = 1.609344;

// One decimal is written, and the callers add the result with raw(), so it stands as a bare number
// in JSON as well.
std::string distance_text(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    return buf;
}

// An offset station's `reference` is the table index of the station it depends on; a negative one
// marks a station that is itself a reference.
const char* station_kind(const TideStationEntry& s) { return s.reference < 0 ? "reference" : "offset"; }

// Degrees x 100000 as a decimal text, five places.
std::string degrees_text(int32_t e5) {
    char buf[24];
    // The sign is written apart from the digits because whole degrees lose it: -50000 / 100000 is
    // 0, yet the text must be -0.50000. The remainder is padded to five places, so 1200345 gives
    // 12.00345.
    std::snprintf(buf, sizeof buf, "%s%d.%05d", e5 < 0 ? "-" : "", (e5 < 0 ? -e5 : e5) / 100000, (e5 < 0 ? -e5 : e5) % 100000);
    return buf;
}

}  // namespace

bool write_place_list(OutputSink& sink) {
    std::string& text = sink.text;
    text += "region,area,place,region_name,area_name,place_name,latitude,longitude,time_zone\n";
    for (const PlaceRef& p : database_places()) {
        const PlaceRecord r = place_record(p);
        // The unnamed row is destroyed at the end of this statement, which puts its newline into
        // the text before the size check below.
        CsvRow(text)
            .integer(p.region_index)
            .integer(p.area_index)
            .integer(p.place_index)
            .text(is_coastal(p) ? "Coastal Area" : regions[p.region_index].name)
            .text(r.list_name)
            .text(r.name)
            .integer(r.site.latitude_ddmm)
            .integer(r.site.longitude_ddmm)
            .integer(r.site.time_zone_hours);
        // Flushes once 65536 bytes have gathered and stops at the first failure.
        if (text.size() >= 1 << 16 && !sink_flush(sink)) return false;
    }
    return sink_flush(sink);
}

bool write_station_list(OutputSink& sink) {
    std::string& text = sink.text;
    text += "id,name,latitude,longitude,zone,kind,reference_id,reference_name,region,country,datum,units,source,"
            "licence,attribution\n";
    for (int i = 0; i < tide_station_count; ++i) {
        const TideStationEntry& s = tide_stations[i];
        CsvRow row(text);
        // The kind is one of two fixed words with nothing to quote, so it goes out raw; names may
        // hold commas and go through text().
        row.text(s.id).text(s.name).integer(s.latitude_ddmm).integer(s.longitude_ddmm).text(s.zone).raw(
            station_kind(s));
        // Two empty fields hold the places of reference_id and reference_name, so that the columns
        // after them stay aligned.
        if (s.reference < 0) row.empty().empty();
        else row.text(tide_stations[s.reference].id).text(tide_stations[s.reference].name);
        const StationLicence& l = station_licences[s.licence];
        row.text(s.region).text(s.country).text(s.datum).raw(s.units == TideUnit::feet ? "ft" : "m").text(l.source).text(
            l.licence).text(l.attribution);
    }
    return sink_flush(sink);
}

bool write_printer_list(OutputSink& sink, const std::vector<PrintDestination>& queues) {
    sink.text += "index,name,family,dots_per_byte,pins,h_dpi,v_dpi,colour\n";
    for (int i = 0; i < kPrinterCount; ++i) {
        const PrinterDef& def = printer_def(i);
        // The model's table index is written as the first column, which the print queues below
        // leave empty.
        CsvRow(sink.text)
            .integer(i)
            .text(printer_name(i))
            .text(std::string(def.family))
            .integer(def.bits_per_byte)
            .integer(def.pins)
            .integer(def.h_dpi)
            .integer(def.v_dpi)
            .raw(def.colour_type == kColourInks ? "inks" : def.colour_type == kColourPlanes ? "planes" : "black");
    }
    // Queues share the table with the models, so each row must have the header's eight fields: an
    // empty index, the name, the family and five empty ones. A column added to the header needs
    // one more here.
    for (const PrintDestination& q : queues)
        CsvRow(sink.text)
            .empty()
            .text(q.name)
            .text(q.is_default ? "print queue, default" : "print queue")
            .empty()
            .empty()
            .empty()
            .empty()
            .empty();
    return sink_flush(sink);
}

bool write_printer_names_json(OutputSink& sink) {
    std::string& out = sink.text;
    out += "[";
    for (int i = 0; i < kPrinterCount; ++i) {
        // The comma comes before each entry but the first, so none trails before the closing
        // bracket.
        out += i > 0 ? ",\n  " : "\n  ";
        JsonObject(out).integer("index", i).text("name", printer_name(i));
    }
    out += "\n]\n";
    return sink_flush(sink);
}

bool write_town_list(OutputSink& sink) {
    std::string& text = sink.text;
    text += "id,slug,name,region,country,latitude,longitude,latitude_deg,longitude_deg,zone,population,place_id\n";
    for (int i = 0; i < town_count; ++i) {
        const TownEntry& w = towns[i];
        Site site;
        // Without a site for program_year, `site` is not read and both DDMM columns stay empty;
        // the degree columns come from the town's own entry and are filled either way.
        const bool placed = town_site(i, program_year, site);
        CsvRow row(text);
        row.integer(w.geoname_id).text(town_slug_of(i)).text(town_name(i)).text(region_name(town_region(i)))
            .raw(region_country(town_region(i)));
        if (placed) row.integer(site.latitude_ddmm).integer(site.longitude_ddmm);
        else row.empty().empty();
        // Here east is positive, as in the stored values, while the DDMM longitude counts west as
        // positive.
        row.raw(degrees_text(w.latitude_e5)).raw(degrees_text(w.longitude_e5)).text(town_zone_names[w.zone])
            .integer(static_cast<long>(w.population));
        // Negative when no place of the database stands for the town; otherwise an index into
        // database_places().
        const int listed = database_place_of_town(i);
        if (listed < 0) {
            row.empty();
        } else {
            const PlaceRef& p = database_places()[static_cast<size_t>(listed)];
            // Three indexes form one field: 3,1,12 holds commas, so text() puts it in quotes and
            // it stays a single column.
            row.text(std::to_string(p.region_index) + "," + std::to_string(p.area_index) + "," + std::to_string(p.place_index));
        }
        // `row` is still open here. Its newline is added when it goes out of scope, after this
        // flush, and leaves with a later one, so the flush at the end is needed even if this one
        // has just run.
        if (text.size() >= 1 << 16 && !sink_flush(sink)) return false;
    }
    return sink_flush(sink);
}

// No station within reach of the place: the reach and the nearest one's distance.
bool write_none_near(const Query& query, OutputSink& sink, double km) {
    std::string& text = sink.text;
    if (query.format == Format::csv) {
        text += "station,within_km,nearest_km,nearest_miles\n";
        // The station field is left empty but present, and the reach and the actual distance
        // follow in the header's order.
        CsvRow(text).empty().raw(distance_text(kStationReachKm)).raw(distance_text(km)).raw(distance_text(km / kKmPerMile));
        return sink_flush(sink);
    }
    // Written raw, null is the JSON value and not the word in quotes.
    JsonObject(text)
        .raw("station", "null")
        .raw("within_km", distance_text(kStationReachKm))
        .raw("nearest_km", distance_text(km))
        .raw("nearest_miles", distance_text(km / kKmPerMile));
    text += '\n';
    return sink_flush(sink);
}

bool write_nearest_station(const Query& query, OutputSink& sink) {
    const PlaceRecord target = query_place(query);
    const int lat = target.site.latitude_ddmm, lon = target.site.longitude_ddmm;
    // The nearest station at whatever distance. It is looked up before the reach is tested because
    // the answer for none in reach also reports its distance.
    const int best = nearest_station(lat, lon);
    const TideStationEntry& s = tide_stations[best];
    const double km = station_distance_km(best, lat, lon);
    if (nearest_station_within(lat, lon) < 0) return write_none_near(query, sink, km);
    std::string& text = sink.text;
    if (query.format == Format::csv) {
        text += "id,name,latitude,longitude,zone,kind,distance_km,distance_miles\n";
        CsvRow(text)
            .text(s.id)
            .text(s.name)
            .integer(s.latitude_ddmm)
            .integer(s.longitude_ddmm)
            .text(s.zone)
            .raw(station_kind(s))
            .raw(distance_text(km))
            .raw(distance_text(km / kKmPerMile));
        return sink_flush(sink);
    }
    JsonObject(text)
        .text("id", s.id)
        .text("name", s.name)
        .integer("latitude", s.latitude_ddmm)
        .integer("longitude", s.longitude_ddmm)
        .text("zone", s.zone)
        .text("kind", station_kind(s))
        .raw("distance_km", distance_text(km))
        .raw("distance_miles", distance_text(km / kKmPerMile));
    // The object was closed at the end of the statement above, so this newline falls after its
    // brace.
    text += '\n';
    return sink_flush(sink);
}
