// The compiled tide stations against the export of the tide database they
// were made from: every exported station kept or left out as the checks file
// says, each kept one with its fields, constants and corrections; and the ids
// of the earlier list.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "places/stations.h"
#include "predict/harmonic_constituents.h"

namespace {

std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, sep);) out.push_back(f);
    // getline reports no empty field after a final separator, so it is added here: "a,b," gives
    // "a", "b" and "". Without it a row whose last column is blank would come out one field short.
    // An empty line gives no fields at all.
    if (!line.empty() && line.back() == sep) out.push_back("");
    return out;
}

// The export's rows by id, each a map of column to text.
std::map<std::string, std::map<std::string, std::string>> exported() {
    // A file that cannot be opened simply gives an empty map; the test's demand for more than 5000
    // rows turns that into a failure.
    std::ifstream in(QB_TIDE_EXPORT);
    std::map<std::string, std::map<std::string, std::string>> rows;
    std::vector<std::string> header;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = split(line, '\t');
        // The first line that is neither blank nor a comment names the columns, so fields are
        // found by name and the column order may change.
        if (header.empty()) {
            header = f;
            continue;
        }
        auto& row = rows[f[0]];
        // A row shorter than the header leaves its last columns out of the map. Reading one later
        // with at() then throws, and the test fails instead of comparing against a blank.
        for (size_t i = 0; i < header.size() && i < f.size(); ++i) row[header[i]] = f[i];
    }
    return rows;
}

std::set<std::string> left_out_by_checks() {
    std::ifstream in(QB_TIDE_CHECKS);
    std::set<std::string> out;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = split(line, '\t');
        // The size is tested before the second field is read. Lines with another verdict are
        // passed over, as their stations stay in the table.
        if (!line.empty() && line[0] != '#' && f.size() == 3 && f[1] == "leave-out") out.insert(f[0]);
    }
    return out;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The table's name of a source's constituent as the tables spell it; "" for one left out.
std::string table_name(const std::string& source, const std::string& id) {
    static const std::map<std::string, std::string> aliases = {
        {"LAM2", "LDA2"},     {"LAMBDA2", "LDA2"},   {"RHO", "RHO1"},         {"EP2", "EPS2"},
        {"SGM", "SIG1"},      {"SIGMA1", "SIG1"},    {"THETA1", "THE1"},      {"M2KS2", "M2(KS)2"},
        {"2SNMK2", "2SN(MK)2"}, {"2KMSN2", "2KM(SN)2"}, {"2MS8", "2(MS)8"},   {"2MN8", "2(MN)8"},
        {"2MLNS6", "2MNLS6"},
    };
    static const std::set<std::string> left_out = {"3N2", "3L2", "T3", "R3", "GAMMA2", "OO2", "OQ2_KV", "M(KS)2"};
    const std::string name = upper(source);
    // M1 is dropped only for stations whose id begins with "ticon/"; from other sources it is kept
    // and compared. The names in the set are dropped whatever the source.
    if (left_out.count(name) || (name == "M1" && id.rfind("ticon/", 0) == 0)) return "";
    // The name is already upper-cased, so "lambda2" and "LAMBDA2" both become "LDA2". A name
    // without an alias is returned as it is.
    const auto a = aliases.find(name);
    return a == aliases.end() ? name : a->second;
}

// Text that is not a number, an empty cell included, reads as 0.
double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// A reference station's constants against its exported constituents.
void expect_constants(const TideStationEntry& s, const std::map<std::string, std::string>& row) {
    // Indexes the compiled terms by upper-cased name, as the export and the table need not list
    // them in the same order.
    std::map<std::string, const StationConstituent*> terms;
    for (int i = 0; i < s.tide.harmonics->count; ++i)
        terms[upper(harmonic_constituents[s.tide.harmonics->terms[i].constituent].name)] = &s.tide.harmonics->terms[i];
    size_t used = 0;
    for (const std::string& item : split(row.at("constituents"), ',')) {
        const std::vector<std::string> p = split(item, ':');
        const std::string name = table_name(p[0], s.id);
        if (name.empty()) continue;
        ++used;
        const auto t = terms.find(name);
        // A fatal failure leaves only this helper, so the caller still goes on to the next
        // station.
        ASSERT_NE(t, terms.end()) << s.id << ": " << p[0];
        // Amplitudes are compared exactly, since both sides are the same decimal narrowed to
        // float. Phases get a tolerance because of the wrapping into 0 to 360: -30 becomes 330,
        // and 360 becomes 0.
        EXPECT_EQ(t->second->amplitude_m, static_cast<float>(number(p[1]))) << s.id << " " << p[0];
        EXPECT_NEAR(t->second->phase_deg, std::fmod(number(p[2]) + 360, 360.0), 1e-4) << s.id << " " << p[0];
    }
    // The loop shows that each exported term is in the table; equal counts show that the table has
    // no others. Two source names that fell on one table name would also fail here.
    EXPECT_EQ(used, terms.size()) << s.id;
    // The mean level is measured from the chart datum: with msl_m 1.5 and chart_datum_m 0.3 it is
    // 1.2. Where the datum is mean sea level itself it is 0.
    const double mean = row.at("chart_datum") == "MSL" ? 0 : number(row.at("msl_m")) - number(row.at("chart_datum_m"));
    EXPECT_NEAR(s.tide.harmonics->mean_level_m, mean, 1e-5) << s.id;
}

void expect_offsets(const TideStationEntry& s, const std::map<std::string, std::string>& row) {
    ASSERT_NE(s.tide.offsets, nullptr) << s.id;
    ASSERT_GE(s.reference, 0) << s.id;
    EXPECT_EQ(tide_stations[s.reference].id, row.at("reference"));
    // The pointers are compared, not the values: a station with offsets shares the harmonics of
    // its reference station and has no copy.
    EXPECT_EQ(s.tide.harmonics, tide_stations[s.reference].tide.harmonics);
    const TideOffsets& o = *s.tide.offsets;
    EXPECT_EQ(o.high_time_min, number(row.at("high_time_min"))) << s.id;
    EXPECT_EQ(o.low_time_min, number(row.at("low_time_min"))) << s.id;
    // The height columns hold either factors or metres to add, depending on this type. The pair
    // not in use must be neutral: "0.9" as a ratio gives ratio 0.9 and addition 0, otherwise ratio
    // 1 and addition 0.9.
    const bool ratio = row.at("height_type") == "ratio";
    EXPECT_EQ(o.high_height_ratio, ratio ? static_cast<float>(number(row.at("high_height"))) : 1.0f) << s.id;
    EXPECT_EQ(o.low_height_ratio, ratio ? static_cast<float>(number(row.at("low_height"))) : 1.0f) << s.id;
    EXPECT_EQ(o.high_height_add_m, ratio ? 0.0f : static_cast<float>(number(row.at("high_height")))) << s.id;
    EXPECT_EQ(o.low_height_add_m, ratio ? 0.0f : static_cast<float>(number(row.at("low_height")))) << s.id;
}

}  // namespace

TEST(StationTables, EveryExportedStationIsKeptWithItsFieldsOrLeftOutAsTheChecksSay) {
    const auto rows = exported();
    const std::set<std::string> left_out = left_out_by_checks();
    ASSERT_GT(rows.size(), 5000u);
    // The subtraction is right only if every id left out is also in the export, so an outdated
    // line in the checks file fails here. Together with the lookup of each id below, it also shows
    // that the table holds no extra station.
    EXPECT_EQ(static_cast<size_t>(tide_station_count), rows.size() - left_out.size());
    for (const auto& [id, row] : rows) {
        const int i = station_by_id(id);
        if (left_out.count(id)) {
            EXPECT_EQ(i, -1) << id;
            continue;
        }
        ASSERT_GE(i, 0) << id;
        const TideStationEntry& s = tide_stations[i];
        EXPECT_EQ(s.name, row.at("name"));
        EXPECT_EQ(s.region, row.at("region"));
        EXPECT_EQ(s.country, row.at("country"));
        EXPECT_EQ(s.zone, row.at("timezone")) << id;   // no zone is changed by the checks
        EXPECT_EQ(s.datum, row.at("chart_datum")) << id;
        EXPECT_NEAR(s.latitude_deg, number(row.at("latitude")), 1e-6) << id;
        EXPECT_NEAR(s.longitude_deg, number(row.at("longitude")), 1e-6) << id;
        const std::string cc = row.at("country_code");
        // Heights are in feet for the United States and its territories, which have country codes
        // of their own, and in metres elsewhere.
        const bool us = cc == "US" || cc == "PR" || cc == "VI" || cc == "GU" || cc == "AS" || cc == "MP" || cc == "UM";
        EXPECT_EQ(s.units, us ? TideUnit::feet : TideUnit::metres) << id;
        EXPECT_EQ(station_licences[s.licence].attribution, row.at("attribution")) << id;
        EXPECT_EQ(station_licences[s.licence].licence, row.at("licence")) << id;
        // A reference of -1 marks a station with its own constants; any other holds the index of
        // the station it is corrected from.
        if (row.at("type") == "reference") {
            EXPECT_EQ(s.reference, -1) << id;
            expect_constants(s, row);
        } else {
            expect_offsets(s, row);
        }
        if (i > 0) {
            // Strict order also rules out two entries with the same id. The neighbour is taken by
            // table index, so the sorted map of rows does not hide disorder in the table.
            EXPECT_LT(std::strcmp(tide_stations[i - 1].id, s.id), 0) << "in the order of their ids";
        }
    }
}

TEST(StationTables, IdsOfTheEarlierListNameTheSameNoaaStation) {
    const struct {
        long id;
        const char* station;   // nullptr: not in the tide database
    } cases[] = {
        {28, "noaa/8413320"},    // Bar Harbor, Maine
        {190, "noaa/8531680"},   // Sandy Hook, New Jersey
        {777, "noaa/9447130"},   // Seattle
        {1753, "noaa/8630055"},  // Franklin City, Virginia
        {1439, nullptr},         // Fort Wadsworth: left out by the checks
        {233, nullptr},          // Snow Hill, Maryland: not accepted by the database
    };
    for (const auto& c : cases) {
        const int at = station_by_legacy_id(c.id);
        if (c.station) {
            ASSERT_GE(at, 0) << c.id;
            EXPECT_STREQ(tide_stations[at].id, c.station) << c.id;
        } else {
            // -1 means that the earlier id is known but has no station in the table now, which is
            // distinct from the -2 below.
            EXPECT_EQ(at, -1) << c.id;
        }
    }
    // The earlier ids run from 1 to 3570, so 0 and 3571 lie just outside either end and give -2,
    // for a number that was not in the list.
    EXPECT_EQ(station_by_legacy_id(0), -2);
    EXPECT_EQ(station_by_legacy_id(3571), -2);
    EXPECT_EQ(legacy_station_id_count, 3570);
}
