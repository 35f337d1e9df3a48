// The bytes the batch tool writes, held against digests of known-good
// outputs: the sections of places, stations, --at and all places as JSON and
// CSV, the chart pictures of the three screen kinds with and without the tide,
// and the print job of the first model of every command family. A change of
// any byte fails here; when a change of output is meant, the failure gives the
// new digest for the table.
//
// The digests were taken from the program as it was before the site, chart
// and graphics records were reorganised (commit 7a366ac) and are unchanged
// since, but for the DEC sixel job, which has ended its graphics new line
// inside the sixel string since ef56236, and the sections with events, whose
// rows now end with the all-day state of the Sun and the Moon (taken out, the
// bytes are those of before). The sites of zones 4 and 8 were added later:
// their pictures are the bytes of the program before the all-day states
// (610c5c5^), their sections those bytes with the all-day states added; both
// lie outside the waters the species key rates (Puerto Rico, Seattle), so
// since the key was left out there their species sections are empty and
// their pictures have no key.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"

namespace {

// 64-bit FNV-1a of the bytes.
uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 0x100000001b3u;
    }
    return h;
}

std::string hex(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, v);
    return text;
}

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += (text.empty() ? "" : " ") + a;
    return text;
}

struct Known {
    std::vector<std::string> args;
    uint64_t fnv;
    size_t size;
};

void expect_known(const std::string& bytes, const Known& k) {
    EXPECT_EQ(bytes.size(), k.size) << joined(k.args);
    EXPECT_EQ(hex(fnv1a(bytes)), hex(k.fnv)) << joined(k.args) << " (" << bytes.size() << " bytes)";
}

TEST(KnownBytes, SectionsOfPlacesStationsAndAllPlaces) {
    const Known known[] = {
        {{"--at", "4016,7653", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,species", "--kind", "0"}, 0x1d215c04c186741cu, 23330u},
        {{"--at", "4016,7653", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,species", "--kind", "1"}, 0x22372431b9243b84u, 23327u},
        {{"--at", "4016,7653", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,species", "--kind", "2"}, 0xd428daae8aa12a24u, 23339u},
        {{"--at", "4016,7653", "--date", "06-21", "--format", "csv", "--what", "events,labels,activity_raw,activity,species", "--kind", "2"}, 0xcfbd0eecfeb37d79u, 25655u},
        {{"--at", "4016,7653", "--date", "03-10..03-12", "--format", "json", "--what", "events,labels,activity_raw,activity,species"}, 0x1b3f541b857c605du, 69749u},
        {{"--at", "4016,7653", "--date", "03-10..03-12", "--format", "csv", "--what", "events,labels,activity_raw,activity,species"}, 0x9ffd81efdbc75044u, 139857u},
        {{"--place", "Lancaster", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,species", "--kind", "0"}, 0x86b120b107476288u, 23416u},
        {{"--place", "Lancaster", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,species", "--kind", "1"}, 0x3884b10db3635b20u, 23405u},
        {{"--place", "Lancaster", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,species", "--kind", "2"}, 0xeb8e05b6b9976c11u, 23412u},
        {{"--place", "Lancaster", "--date", "06-21", "--format", "csv", "--what", "events,labels,activity_raw,activity,species", "--kind", "2"}, 0x2a45b6e94240cae0u, 25710u},
        {{"--place", "Lancaster", "--date", "03-10..03-12", "--format", "json", "--what", "events,labels,activity_raw,activity,species"}, 0xcd2eaacf8a2fd5e6u, 70336u},
        {{"--place", "Lancaster", "--date", "03-10..03-12", "--format", "csv", "--what", "events,labels,activity_raw,activity,species"}, 0x0502c8accca43891u, 140390u},
        {{"--place-id", "2,0,10", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,species", "--kind", "0"}, 0x68e0ae86ad41416eu, 23404u},
        {{"--place-id", "2,0,10", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,species", "--kind", "1"}, 0x865ff231f7676bebu, 23414u},
        {{"--place-id", "2,0,10", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,species", "--kind", "2"}, 0x325435ba6b384285u, 23410u},
        {{"--place-id", "2,0,10", "--date", "06-21", "--format", "csv", "--what", "events,labels,activity_raw,activity,species", "--kind", "2"}, 0xaf7785ca56d2c282u, 25710u},
        {{"--place-id", "2,0,10", "--date", "03-10..03-12", "--format", "json", "--what", "events,labels,activity_raw,activity,species"}, 0xbf9dbb7778a3bc47u, 70008u},
        {{"--place-id", "2,0,10", "--date", "03-10..03-12", "--format", "csv", "--what", "events,labels,activity_raw,activity,species"}, 0x76906b2b16c6434au, 140068u},
        {{"--station", "Breakwater Harbor", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,tide", "--kind", "0"}, 0xca7a8b130800858eu, 31146u},
        {{"--station", "Breakwater Harbor", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,tide", "--kind", "1"}, 0x644b3f446798fd7fu, 31161u},
        {{"--station", "Breakwater Harbor", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,tide", "--kind", "2"}, 0xc9715af499cdcdd3u, 31142u},
        {{"--station", "Breakwater Harbor", "--date", "06-21", "--format", "csv", "--what", "events,labels,activity_raw,activity,tide", "--kind", "2"}, 0x424e80b317bfc5f4u, 35179u},
        {{"--station", "Breakwater Harbor", "--date", "03-10..03-12", "--format", "json", "--what", "events,labels,activity_raw,activity,tide"}, 0x39c1e991efe7a046u, 93827u},
        {{"--station", "Breakwater Harbor", "--date", "03-10..03-12", "--format", "csv", "--what", "events,labels,activity_raw,activity,tide"}, 0x1dc08852491f4541u, 189890u},
        {{"--station", "Reedy Point", "--tide", "off", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,species", "--kind", "0"}, 0x1c5b89f370f9e433u, 23371u},
        {{"--station", "Reedy Point", "--tide", "off", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,species", "--kind", "1"}, 0xb83eba5e0170c27fu, 23481u},
        {{"--station", "Reedy Point", "--tide", "off", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,species", "--kind", "2"}, 0x576be28fb13b0b15u, 23475u},
        {{"--station", "Reedy Point", "--tide", "off", "--date", "06-21", "--format", "csv", "--what", "events,labels,activity_raw,activity,species", "--kind", "2"}, 0xfa29a99d066f7443u, 25718u},
        {{"--station", "Reedy Point", "--tide", "off", "--date", "03-10..03-12", "--format", "json", "--what", "events,labels,activity_raw,activity,species"}, 0x2651f85b112bb5bfu, 70566u},
        {{"--station", "Reedy Point", "--tide", "off", "--date", "03-10..03-12", "--format", "csv", "--what", "events,labels,activity_raw,activity,species"}, 0x61b8da556474d57bu, 140521u},
        {{"--station", "Marcus Hook", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,tide", "--kind", "0"}, 0xe2d554fb33a7d319u, 31013u},
        {{"--station", "Marcus Hook", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,tide", "--kind", "1"}, 0xec15d48289dcc02bu, 31045u},
        {{"--station", "Marcus Hook", "--date", "06-21", "--format", "json", "--what", "events,labels,activity_raw,activity,tide", "--kind", "2"}, 0xbd4af2185a309c5bu, 31042u},
        {{"--station", "Marcus Hook", "--date", "06-21", "--format", "csv", "--what", "events,labels,activity_raw,activity,tide", "--kind", "2"}, 0xe04dd507745fcd84u, 35089u},
        {{"--station", "Marcus Hook", "--date", "03-10..03-12", "--format", "json", "--what", "events,labels,activity_raw,activity,tide"}, 0x3212e84b42939e15u, 92691u},
        {{"--station", "Marcus Hook", "--date", "03-10..03-12", "--format", "csv", "--what", "events,labels,activity_raw,activity,tide"}, 0x8a83991b293c370eu, 188784u},
        {{"--at", "1828,6604,4", "--date", "03-10..03-12", "--format", "json", "--what", "events,labels,activity_raw,activity,species"}, 0x189543f9f7ef4948u, 69222u},
        {{"--at", "4736,12220,8", "--date", "03-10..03-12", "--format", "csv", "--what", "events,labels,activity_raw,activity,species"}, 0xec9d2684ba0b6880u, 139693u},
        {{"--all-places", "--date", "06-21", "--what", "events"}, 0x5648d2cab8e77265u, 6469994u},
        {{"--list-places"}, 0x7a3a2046e1c7ce6au, 602953u},
    };
    for (const Known& k : known) {
        const ToolRun run = run_tool(k.args);
        ASSERT_EQ(run.status, 0) << joined(k.args) << ": " << run.err;
        expect_known(run.out, k);
    }
}

class KnownFiles : public ::testing::Test {
protected:
    ScratchDir dir;
    void SetUp() override { ASSERT_TRUE(dir.make("qb_known_")); }
};

TEST_F(KnownFiles, ChartPicturesOfEveryKindWithAndWithoutTheTide) {
    const Known known[] = {
        {{"--station", "Breakwater Harbor", "--date", "06-21", "--kind", "0"}, 0xd2fc936bc3d8599eu, 8057u},
        {{"--station", "Breakwater Harbor", "--date", "06-21", "--kind", "1"}, 0xf9ee041acc2f1b31u, 11605u},
        {{"--station", "Breakwater Harbor", "--date", "06-21", "--kind", "2"}, 0x8a839dfd215dcbb7u, 13245u},
        {{"--station", "Breakwater Harbor", "--tide", "off", "--date", "06-21", "--kind", "0"}, 0x0a2da738eecfe539u, 6851u},
        {{"--station", "Breakwater Harbor", "--tide", "off", "--date", "06-21", "--kind", "1"}, 0xa878bc6ebc488217u, 10393u},
        {{"--station", "Breakwater Harbor", "--tide", "off", "--date", "06-21", "--kind", "2"}, 0x448a76a470a389a8u, 12019u},
        {{"--at", "4016,7653", "--date", "06-21", "--kind", "0"}, 0xc23c9bdaa61036a7u, 6758u},
        {{"--at", "4016,7653", "--date", "06-21", "--kind", "1"}, 0x609bc07ae43de66du, 10084u},
        {{"--at", "4016,7653", "--date", "06-21", "--kind", "2"}, 0xdc7f9e4e4120fa8cu, 11692u},
        {{"--at", "1828,6604,4", "--date", "06-21", "--kind", "2"}, 0x7981ceeb3629209bu, 9579u},
        {{"--at", "4736,12220,8", "--date", "06-21", "--kind", "2"}, 0xc791e9bbd985f1f4u, 9385u},
    };
    for (const Known& k : known) {
        std::vector<std::string> args = k.args;
        args.insert(args.end(), {"--png", dir.file("chart.png")});
        const ToolRun run = run_tool(args);
        ASSERT_EQ(run.status, 0) << joined(k.args) << ": " << run.err;
        expect_known(file_bytes(dir.file("chart.png")), k);
    }
}

TEST_F(KnownFiles, PrintJobOfOneModelOfEveryFamily) {
    struct Job {
        int model;
        uint64_t fnv;
        size_t size;
    };
    const Job jobs[] = {
        {0, 0xea63e02b4f488fe7u, 52288u},   // Epson ESC/P 9-pin: AMT Office Printer
        {1, 0xb7c0c9eb38e375e6u, 26361u},   // IBM Graphics Printer: ATT 475
        {2, 0x2e9de644ecd2d4cfu, 194841u},   // Epson ESC/P 24-pin: Alps ALQ200
        {7, 0x7370ee9f31ec842eu, 41669u},   // Anadex graphics: Anadex DP-6500
        {10, 0x0be644d097e6667au, 35306u},   // Apple ImageWriter: Apple Imagewriter II
        {11, 0x6c808a3521eefef8u, 144033u},   // HP PCL raster: Brother HL-8
        {14, 0xed927c0daa754e40u, 35304u},   // C. Itoh ProWriter: C. Itoh 1550
        {22, 0x434aaff00c325d12u, 194831u},   // IBM Proprinter X24: Canon BJ 10-e Bubble Jet
        {23, 0x0eb8576b305906feu, 70403u},   // Canon LBP (ISO 6429): Canon LBP-8 A1/A2
        {26, 0xa63060789388d38eu, 30219u},   // Tandy bit image: Centronix - Most Models
        {33, 0xc59e90d8b7e654d0u, 83046u},   // DEC sixel: DEC LA100
        {57, 0x6dc748523e8b5cd6u, 818317u},   // HP PCL colour planes: HP PaintJet
        {59, 0xd583acccc86b6d22u, 59913u},   // HP raster graphics: HP QuietJet Plus
        {64, 0xc38261c4d4eb7d34u, 49098u},   // IDS ETX graphics: IDS IDS-480
        {69, 0x85bb5b941c6d9a0fu, 144049u},   // Kyocera Prescribe + HP PCL raster: Kyocera F-1000/F-1010
        {81, 0xdaa8f0f571d087cdu, 36735u},   // Okidata Microline: Okidata 2350/2410
        {101, 0xa40d529dd11c7715u, 30055u},   // Seikosha bit image: Seikosha GP-100A
        {103, 0x964c1ba394118d15u, 52291u},   // Star Gemini: Star Micronix Delta 10
        {119, 0x19503ea2bcec49d3u, 259935u},   // Toshiba 24-pin: Toshiba 1351 24-pin mode
    };
    for (const Job& j : jobs) {
        const Known k = {{"--station", "Breakwater Harbor", "--date", "06-21", "--print", std::to_string(j.model)},
                         j.fnv, j.size};
        std::vector<std::string> args = k.args;
        args.insert(args.end(), {"--out", dir.file("chart.prn")});
        const ToolRun run = run_tool(args);
        ASSERT_EQ(run.status, 0) << joined(k.args) << ": " << run.err;
        expect_known(file_bytes(dir.file("chart.prn")), k);
    }
}

}  // namespace
