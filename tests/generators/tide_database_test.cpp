// The tide database's generator on small exports: the decisions its sanity
// checks want (two stations at one position, a zone far from the longitude,
// a station without constituents), a decision that answers no flag, and the
// values that stop the build; the tables are written only when all is well.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const char* const kHeader =
    "id\tname\tregion\tcountry\tcountry_code\tlatitude\tlongitude\ttimezone\ttype\tchart_datum\tchart_datum_m\t"
    "msl_m\tsource\tlicence\tlicence_url\tattribution\treference\theight_type\thigh_height\tlow_height\t"
    "high_time_min\tlow_time_min\tconstituents";

// A reference station's row of the export.
std::string reference_row(const std::string& id, double lat, double lon, const std::string& zone,
                          const std::string& constituents = "M2:1.0:100,K1:0.2:200") {
    std::ostringstream r;
    r << id << "\tName " << id << "\tME\tUnited States\tUS\t" << lat << "\t" << lon << "\t" << zone
      << "\treference\tMLLW\t1.0\t2.5\tNOAA\tpublic domain\thttps://example.org\tcredit\t\t\t\t\t\t\t" << constituents;
    return r.str();
}

struct GenRun {
    int exit_code;
    std::string output, tables;
};

GenRun run_generator(const std::vector<std::string>& rows, const std::string& checks) {
    ScratchDir scratch;
    if (!scratch.make("qb_gen_tide_database_")) return {-1, "no scratch directory", ""};
    const fs::path& dir = scratch.path();
    {
        std::ofstream tsv(dir / "in.tsv", std::ios::binary);
        tsv << "# Exported by generators/export_tide_database.mjs from test 1.\n# left-out-not-commercial\t0\n"
            << kHeader << "\n";
        for (const std::string& r : rows) tsv << r << "\n";
        std::ofstream(dir / "checks.tsv", std::ios::binary) << checks;
    }
    const std::string cmd = std::string(QB_BINARY_DIR "/gen_tide_database ") + (dir / "in.tsv").string() + " " +
                            (dir / "checks.tsv").string() + " " QB_HARMONICS_TCD " " + (dir / "out.cpp").string() +
                            " > " + (dir / "log").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_bytes(dir / "log"), file_bytes(dir / "out.cpp")};
}

}  // namespace

TEST(TideDatabaseGenerator, WantsADecisionOnEveryStationItsChecksFlag) {
    const std::string boston = reference_row("noaa/1", 42.35, -71.05, "America/New_York");
    const std::string twin = reference_row("noaa/2", 42.35, -71.05, "America/New_York");
    const std::string far_zone = reference_row("noaa/3", 42.0, -71.0, "Asia/Tokyo");
    const std::string empty = reference_row("noaa/4", 43.0, -70.0, "America/New_York", "");
    const struct {
        std::vector<std::string> rows;
        std::string checks;
        int exit_code;
        const char* says;
    } cases[] = {
        {{boston}, "", 0, "gen_tide_database: 1 tide stations"},
        {{boston, twin}, "", 1, "noaa/2: the position of noaa/1 (no decision in the checks file)"},
        {{boston, twin}, "noaa/1\tkeep\tone gauge\nnoaa/2\tleave-out\tits twin\n", 0, "1 left out by the sanity checks"},
        {{far_zone}, "", 1, "noaa/3: zone Asia/Tokyo (UTC+9.0) at longitude -71.000"},
        {{far_zone}, "noaa/3\tzone America/New_York\tthe gauge is in Boston\n", 0, "1 tide stations"},
        {{far_zone}, "noaa/3\tzone Europe/Paris\twrong\n", 1, "the checks file's zone Europe/Paris doesn't fit either"},
        {{empty}, "", 1, "noaa/4: no constituents"},
        {{boston}, "noaa/1\tleave-out\tno reason\n", 1, "noaa/1: a decision in the checks file, but no check flags"},
        {{reference_row("noaa/5", 42, -71, "America/New_York", "XX9:1:2")}, "", 1, "XX9 is not in the harmonic constituent table"},
        {{reference_row("noaa/6", 42, -71, "America/Nowhere")}, "", 1, "zone \"America/Nowhere\" is not in this machine's"},
        {{reference_row("noaa/7", 95, -71, "America/New_York")}, "", 1, "noaa/7: no position"},
    };
    for (const auto& c : cases) {
        const GenRun run = run_generator(c.rows, c.checks);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.tables.empty(), c.exit_code != 0) << "the tables are written only when all is well";
    }
}
