// quillby-predict --print MODEL --out FILE: the chart's print job into a file,
// byte for byte the job the chart's 'P' key runs, and the refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "chart/chart.h"
#include "frontend/headless/headless.h"
#include "pc/clock.h"
#include "pc/graphics.h"
#include "places/current.h"
#include "places/tables.h"
#include "print/engine.h"
#include "print/printer_defs.h"
#include "print/printer_names.h"
#include "support/file_bytes.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"
#include "chart_here.h"

namespace {

namespace fs = std::filesystem;

// One line on stderr that names the tool.
void expect_one_line(const ToolRun& run) {
    // Must come first: on an empty string find gives npos and size() - 1 wraps to that same value,
    // so the next check would pass with nothing printed.
    ASSERT_FALSE(run.err.empty());
    // The first newline has to be the last character, which rules out both a second line and a
    // missing line end.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.rfind("quillby-predict: ", 0), 0u) << run.err;
}

// Each test gets a fresh fixture, and so its own directory to count files in. run_tool gives the
// tool's side of a comparison, key_print makes the expected bytes by calling the chart and print
// code from the test itself.
class PrintTool : public ::testing::Test {
protected:
    ScratchDir scratch;
    fs::path dir;
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // unset dir.
        ASSERT_TRUE(scratch.make("quillby-print-", true));
        dir = scratch.path();
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    // Files of the directory but the ones named.
    int other_files(std::initializer_list<const char*> names) const {
        // Looks at the top level only: a subdirectory counts as one entry whatever it holds, which
        // is why tests check "taken" for emptiness separately. A listed name that is absent isn't
        // noticed.
        int count = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            bool named = false;
            // filename() is a path, so n is converted and the text is compared, not the pointers.
            for (const char* n : names) named |= e.path().filename() == n;
            count += !named;
        }
        return count;
    }

    // What the chart's P key sends for Reedy Point on June 21 (a chart of
    // `lines`, tide mode `mode`) on model `printer`, under the tool's zone
    // rule (TZ unset).
    static std::string key_print(int lines, int16_t mode, int16_t printer) {
        // The job is printed inside the callback, while the drawn screen in gc is at hand; its
        // file is read back only after job has gone out of scope.
        draw_reedy_point_here(lines, mode, [&](const GrContext& gc) {
            PrnJob job;
            EXPECT_EQ(print_chart(job, printer, "F0621.DAT", prn_graphics_screen(gc)), 1);
        });
        return file_bytes("F0621.DAT");
    }
};

TEST_F(PrintTool, WritesTheJobOfThePrintKey) {
    // options and model go to the tool, index, lines and mode to key_print, and both halves must
    // describe the same chart. "--kind 1" goes with 350 lines, no --kind with 480, and "--tide
    // off" with mode 2 where the other rows have 3.
    struct Case {
        std::vector<std::string> options;
        const char* model;
        int16_t index;
        int lines;
        int16_t mode;
    };
    const Case cases[] = {
        {{"--kind", "1"}, "46", 46, 350, 3},                                 // 8-pin bands
        {{}, "HP LaserJet", 56, 480, 3},                                     // raster rows
        {{"--tide", "off", "--kind", "0"}, "hp paintjet", 57, 200, 2},        // colour planes; not "... XL"
        {{"--kind", "1"}, "LQ Series - Col", 44, 350, 3},                     // seven inks
        {{}, "hp-laserjet", 56, 480, 3},                                      // the name but for punctuation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        std::vector<std::string> args = {"--station", "Reedy Point", "--date", "06-21"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // Every case writes to the same path, so from the second on the tool has to replace an
        // existing printout.
        args.insert(args.end(), {"--print", c.model, "--out", path("chart.prn")});
        const ToolRun run = run_tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "") << "only the printout";
        EXPECT_EQ(run.err, "");
        const std::string printed = file_bytes(path("chart.prn"));
        // A floor on the size, since two empty strings would also compare equal below.
        EXPECT_GT(printed.size(), 10000u);
        // EXPECT_TRUE on == rather than EXPECT_EQ, so that a mismatch reports a size and doesn't
        // dump thousands of printer bytes into the log.
        EXPECT_TRUE(printed == key_print(c.lines, c.mode, c.index)) << printed.size() << " bytes";
    }
    EXPECT_EQ(other_files({"chart.prn", "F0621.DAT"}), 0) << "nothing left aside";
}

TEST_F(PrintTool, WithThePictureAndTheSections) {
    // Three outputs of one run: the sections on stdout, the picture and the printout each in its
    // own file. Stdout is not empty here, unlike in a run that only prints.
    const ToolRun run = run_tool({"--at", "4016,7653", "--date", "06-21", "--what", "events", "--png", path("c.png"),
                                  "--print", "Epson FX-80", "--out", path("c.prn")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"events\""), std::string::npos);
    // file_size throws when the file is missing, which gtest also reports as a failure.
    EXPECT_GT(fs::file_size(path("c.png")), 0u);
    EXPECT_GT(fs::file_size(path("c.prn")), 10000u);
}

TEST_F(PrintTool, BadModelsAndOptionsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* says;   // part of the line on stderr
    };
    // The first row is tied to the size of the printer table: 124 is the first index past 0..123,
    // so adding a model means changing both numbers.
    const Case cases[] = {
        {{"--print", "124", "--out", "c.prn"}, "0..123"},
        {{"--print", "Epson", "--out", "c.prn"}, "\"Epson FX-80\""},            // several models
        {{"--print", "Epsn FX-80", "--out", "c.prn"}, "\"Epson FX-80\""},       // none: close names
        {{"--print", "FX80", "--out", "c.prn"}, "(close: \"Epson FX-80\")"},     // case, spaces, punctuation aside
        {{"--print", "Star NX1000", "--out", "c.prn"}, "(close: \"Star Micronix NX-1000\")"},   // each word held
        {{"--print", "panasonic 1124", "--out", "c.prn"}, "(close: \"Panasonic KX-P1524\")"},   // a word a slip away
        {{"--print", "okidata 84", "--out", "c.prn"}, "(close: \"Okidata ML84\")"},
        {{"--print", "Daisywheel", "--out", "c.prn"}, "no printer model"},
        {{"--print", "", "--out", "c.prn"}, "no printer model"},
        {{"--print", "46"}, "--out"},
        {{"--out", "c.prn"}, "--print"},
        {{"--print", "46", "--out", ""}, "--out"},
        {{"--date", "06-21..06-22", "--print", "46", "--out", "c.prn"}, "one date"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--at", "4016,7653"};
        // A row that brings its own date must put --date first, as only args[0] is looked at; the
        // others get a single date here.
        if (c.args[0] != "--date") args.insert(args.end(), {"--date", "06-21"});
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string shown;
        // The quotes make an empty argument visible in the trace, as ''.
        for (const std::string& a : c.args) shown += "'" + a + "' ";
        SCOPED_TRACE(shown);
        const ToolRun run = run_tool(args);
        // Status 2 stands for a refused command line; a file that can't be written gives 1, as the
        // tests below expect.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        expect_one_line(run);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // Kept out of the table because every row there is given --at, which would mix a single place
    // with --all-places.
    const ToolRun all = run_tool({"--all-places", "--date", "06-21", "--print", "46", "--out", "c.prn"});
    EXPECT_EQ(all.status, 2) << all.err;
    EXPECT_EQ(other_files({}), 0) << "no file made";
}

TEST_F(PrintTool, UnwritableFileGivesOneLineAndChangesNothing) {
    fs::create_directory(dir / "taken");   // a directory where the file should go
    // Opening a FIFO for writing blocks until a reader appears, and there is none here, so a tool
    // that simply opened its target would hang.
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    for (const std::string& target : {path("missing/c.prn"), path("taken"), path("pipe")}) {
        SCOPED_TRACE(target);
        const ToolRun run = run_tool({"--at", "4016,7653", "--date", "06-21", "--print", "46", "--out", target});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        expect_one_line(run);
        EXPECT_NE(run.err.find(target), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_TRUE(fs::is_empty(dir / "taken"));
    // Writing a temporary file and renaming it over the target would have put a regular file in
    // the pipe's place.
    EXPECT_EQ(fs::status(path("pipe")).type(), fs::file_type::fifo);
    EXPECT_EQ(other_files({"taken", "pipe"}), 0) << "no partial or temporary file is left";
}

// --png and --print together: a file that can't be written leaves the other
// as it was, whichever of the two it is.
TEST_F(PrintTool, OneFileThatCantBeWrittenLeavesTheOther) {
    fs::create_directory(dir / "taken");
    // Each row is the --png name, the --out name and which of the two can't be written. The first
    // row spells out the tuple type because the loop's list takes its element type from it.
    for (const auto& [png, out, bad] : {std::tuple<const char*, const char*, const char*>{"c.png", "missing/c.prn", "missing/c.prn"},
                                        {"taken", "c.prn", "taken"}}) {
        SCOPED_TRACE(std::string(png) + " " + out);
        // The writable one of the pair: "c.png" in the first round, where bad is the printout, and
        // "c.prn" in the second, where bad equals png.
        const std::string good = bad == std::string(png) ? out : png;
        // The stream is a temporary, closed at the end of this statement, so "old" is on disk
        // before the tool starts.
        std::ofstream(path(good.c_str())) << "old";
        const ToolRun run =
            run_tool({"--at", "4016,7653", "--date", "06-21", "--png", path(png), "--print", "46", "--out", path(out)});
        EXPECT_EQ(run.status, 1);
        expect_one_line(run);
        EXPECT_NE(run.err.find(path(bad)), std::string::npos) << run.err;
        EXPECT_TRUE(file_bytes(path(good.c_str())) == "old") << "the other file changed";
        // Removed so that the final count finds only "taken".
        fs::remove(path(good.c_str()));
    }
    EXPECT_TRUE(fs::is_empty(dir / "taken"));
    EXPECT_EQ(other_files({"taken"}), 0);
}

}  // namespace

namespace {

std::vector<std::string> csv_fields(const std::string& line) {
    // Starts with one empty field, so back() is valid from the first character and an empty line
    // yields one field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
        // Quotes are dropped and only switch the state: 7,"A, B",x gives 7 then A, B then x. A
        // doubled quote inside a field switches twice and vanishes.
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

// The PRINTER MODELS list of the man page: index, name, family.
std::vector<std::vector<std::string>> man_page_models() {
    // If the page can't be opened the loop never runs and the list comes back empty, which the
    // caller's row count catches.
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/share/quillby-predict.1");
    std::vector<std::vector<std::string>> models;
    std::string line;
    bool in_list = false, in_section = false;
    while (std::getline(in, line)) {
        // Any other .SH heading ends the section, so .nf blocks elsewhere in the page aren't taken
        // for models.
        if (line.rfind(".SH", 0) == 0) in_section = line == ".SH PRINTER MODELS";
        if (!in_section) continue;
        if (line == ".nf" || line == ".fi") {
            in_list = line == ".nf";
            continue;
        }
        // Past this point every line becomes a row, so a blank line between .nf and .fi would add
        // an empty one and upset the count.
        if (!in_list) continue;
        std::string text;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;   // roff escapes: \- and \\.
            text += line[i];
        }
        // "  7  Anadex DP-6500            Anadex graphics": runs of two blanks part the columns.
        std::vector<std::string> columns;
        // A single blank stays inside a column, so "Anadex DP-6500" is one piece. After the last
        // column find_first_not_of gives npos, which is not below size() and ends the loop.
        for (size_t i = text.find_first_not_of(' '); i < text.size();) {
            size_t end = text.find("  ", i);
            if (end == std::string::npos) end = text.size();
            columns.push_back(text.substr(i, end - i));
            i = text.find_first_not_of(' ', end);
        }
        models.push_back(columns);
    }
    return models;
}

}  // namespace

TEST_F(PrintTool, ListPrintersAndTheManPageNameEveryModel) {
    const ToolRun run = run_tool({"--list-printers"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    for (size_t i = 0; i < run.out.size();) {
        const size_t eol = run.out.find('\n', i);
        lines.push_back(run.out.substr(i, eol - i));
        i = eol + 1;
    }
    // Fatal, like the man page count below, because the loop indexes both lists by model number;
    // the extra one is the header.
    ASSERT_EQ(lines.size(), 1u + kPrinterCount);
    EXPECT_EQ(lines[0], "index,name,family,dots_per_byte,pins,h_dpi,v_dpi,colour");
    const auto man = man_page_models();
    ASSERT_EQ(man.size(), static_cast<size_t>(kPrinterCount));
    for (int i = 0; i < kPrinterCount; ++i) {
        const PrinterDef& def = printer_def(i);
        const std::vector<std::string> f = csv_fields(lines[1 + i]);
        ASSERT_EQ(f.size(), 8u) << lines[1 + i];
        EXPECT_EQ(f[0], std::to_string(i));
        EXPECT_EQ(f[1], printer_name(i));
        EXPECT_EQ(f[2], std::string(def.family));
        EXPECT_FALSE(f[2].empty()) << i;
        // Joined into one string so that a failure shows all four numbers side by side.
        EXPECT_EQ(f[3] + " " + f[4] + " " + f[5] + " " + f[6],
                  std::to_string(def.bits_per_byte) + " " + std::to_string(def.pins) + " " + std::to_string(def.h_dpi) +
                      " " + std::to_string(def.v_dpi));
        EXPECT_EQ(f[7], def.colour_type == kColourInks ? "inks" : def.colour_type == kColourPlanes ? "planes" : "black");
        // The page's row must equal the first three CSV fields, just checked against the tables,
        // so the list, the page and the tables agree in both content and order.
        EXPECT_EQ(man[i], (std::vector<std::string>{f[0], f[1], f[2]})) << "the man page's row " << i;
    }
    // Listing the printers can't be combined with a place; the pair is refused like any other bad
    // command line.
    EXPECT_EQ(run_tool({"--list-printers", "--at", "4016,7653"}).status, 2);
}
