// quillby-predict --pdf FILE and --print-to QUEUE|ipp://...: the chart as a
// one-page PDF that a PDF reader opens, and as a page a real IPP printer
// (ippeveprinter on loopback) takes; each read back holds the chart's
// pixels. A printer that can't take it is one line and status 1; names and
// files that can't be are refused before anything is drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chart_here.h"
#include "pc/palette.h"
#include "print/page_print.h"
#include "support/file_bytes.h"
#include "support/ipp_printer.h"
#include "support/page_reader.h"
#include "support/print_service.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;

// The station and the date must agree with the title that ChartHere spells out and the chart it
// draws, or the comparisons with the tool's pages fail.
const std::vector<std::string> kReedyPoint = {"--station", "Reedy Point", "--date", "06-21"};

std::vector<std::string> reedy_point_and(std::vector<std::string> more) {
    std::vector<std::string> args = kReedyPoint;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The chart of the tool's run and its date line, as this process draws them.
struct ChartHere {
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> date_line;
    ChartHere() {
        // Both members are filled inside the callback, while the drawing context is at hand;
        // pixels comes first, as page_print_of reads from that copy.
        draw_reedy_point_here(480, 3, [this](const GrContext& gc) {
            pixels.assign(gr_pixels(gc), gr_pixels(gc) + 640 * 480);
            date_line = page_print_of({640, 480, 640, pixels.data()}, "Predictions for Reedy Point on June 21, 1994",
                                      PageColours::printed)
                            .date_line;
        });
    }
};

// The palette of a printed page: indices 0 to 7 come out white, 8 to 15 black. It has the layout
// of pc_palette_rgb, so pixels_differing takes either one.
struct Ink {
    uint8_t rgb[16][3];
    Ink() {
        for (int i = 0; i < 16; ++i)
            for (int k = 0; k < 3; ++k) rgb[i][k] = i < 8 ? 255 : 0;
    }
};

class PageTool : public ::testing::Test {
protected:
    ScratchDir scratch;
    // The tests give the tool bare names such as chart.pdf and look for them in scratch, so the
    // directory has to be there before a run; a failed ASSERT here keeps the test's body from
    // starting without it.
    void SetUp() override { ASSERT_TRUE(scratch.make("quillby-page-", true)); }
};

TEST_F(PageTool, PdfIsOnePageWithTheChartInItsColoursAndTheDateLine) {
    const ToolRun run = run_tool(reedy_point_and({"--pdf", "chart.pdf", "--png", "chart.png"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string pdf = scratch.file("chart.pdf");
    EXPECT_EQ(pdf_page_count(pdf), 1);
    EXPECT_EQ(pdf_page_size(pdf), "612 x 792 pts (letter)");
    EXPECT_NE(run_command("pdfinfo '" + pdf + "'").out.find("Predictions for Reedy Point on June 21, 1994"),
              std::string::npos);
    const ChartHere chart;
    // On a page of 8.5 by 11 in, 8 in of chart leave 0.25 at each side, and from the chart's top
    // at 2.4 to the foot of the date line at 8.6 leaves 2.4 below. At 320 dots an inch a chart
    // pixel, 8 / 640 in, is exactly 4 dots wide, so no dot straddles two pixels.
    const PageImage shown = read_pdf_page(pdf, 320);
    // 8 in wide a quarter inch in, the chart and its line in the middle of Letter.
    EXPECT_EQ(pixels_differing(shown, {0.25, 2.4, 8, 6}, chart.pixels.data(), 640, 480, pc_palette_rgb, 0), 0);
    // The date line is black on white even in the coloured PDF, hence Ink and not the screen's
    // palette.
    EXPECT_EQ(pixels_differing(shown, {0.25, 8.5, 8, 0.1}, chart.date_line.data(), 640, kDateLineRows, Ink().rgb, 0), 0);
    EXPECT_TRUE(fs::exists(scratch.file("chart.png")));
}

TEST_F(PageTool, PrintToSendsThePageToAnIppPrinter) {
    IppPrinter printer;
    // The printer offers both formats and the kept document is read as a PDF, so the test also
    // holds the tool to sending PDF where it is taken.
    ASSERT_TRUE(printer.start("application/pdf,image/pwg-raster"));
    const ToolRun run = run_tool(reedy_point_and({"--print-to", printer.uri()}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    ASSERT_TRUE(printer.wait_for_documents(1));
    const std::string kept = printer.documents()[0].string();
    EXPECT_EQ(pdf_page_count(kept), 1);
    const ChartHere chart;
    const PageImage shown = read_pdf_page(kept, 320);
    const Ink ink;
    // The page sent to a printer is compared in black and white, unlike the file of --pdf, which
    // keeps the chart's colours.
    EXPECT_EQ(pixels_differing(shown, {0.25, 2.4, 8, 6}, chart.pixels.data(), 640, 480, ink.rgb, 0), 0);
    EXPECT_EQ(pixels_differing(shown, {0.25, 8.5, 8, 0.1}, chart.date_line.data(), 640, kDateLineRows, ink.rgb, 0), 0);
}

TEST_F(PageTool, TheServicesQueuesFollowTheModelsAndTakeThePage) {
    IppPrinter printer;
    ASSERT_TRUE(printer.start("application/pdf"));
    TestPrintService service;
    ASSERT_TRUE(service.start({{"Office_Laser", printer.uri(), true}, {"Basement", printer.uri(), false}}));
    const ToolRun list = run_tool({"--list-printers"});
    ASSERT_EQ(list.status, 0) << list.err;
    const std::string models_end = "123,Toshiba PageLaser 12,HP PCL raster,8,1,150,150,black\n";
    const size_t at = list.out.find(models_end);
    ASSERT_NE(at, std::string::npos);
    // Compares all that comes after the last model, so nothing else may follow the queues. A queue
    // has no index and leaves its last five columns empty, which keeps the eight of a model's row;
    // the comma in "print queue, default" is why that field is quoted.
    EXPECT_EQ(list.out.substr(at + models_end.size()),
              ",Basement,print queue,,,,,\n,Office_Laser,\"print queue, default\",,,,,\n");

    const ToolRun run = run_tool(reedy_point_and({"--print-to", "Office_Laser"}));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(printer.wait_for_documents(1));
    const ChartHere chart;
    const PageImage shown = read_pdf_page(printer.documents()[0].string(), 320);
    EXPECT_EQ(pixels_differing(shown, {0.25, 2.4, 8, 6}, chart.pixels.data(), 640, 480, Ink().rgb, 0), 0);
}

TEST_F(PageTool, APrinterThatCantTakeItIsOneLineAndStatus1) {
    IppPrinter printer;
    ASSERT_TRUE(printer.start("application/pdf"));
    const std::string uri = printer.uri();
    // Started and stopped to get an address that is well formed but has nothing answering behind
    // it.
    printer.stop();
    const ToolRun run = run_tool(reedy_point_and({"--print-to", uri, "--pdf", "chart.pdf"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quillby-predict: " + uri + ": can't be reached (nothing answers there)\n");
    EXPECT_EQ(pdf_page_count(scratch.file("chart.pdf")), 1) << "the file came first";
}

TEST_F(PageTool, ThePictureOnStandardOutputAndEveryFileBesideIt) {
    const ToolRun run = run_tool(reedy_point_and({"--png", "-", "--print", "FX-80", "--out", "chart.prn", "--pdf", "chart.pdf"}));
    ASSERT_EQ(run.status, 0) << run.err;
    // The escape ends at P, which is no hex digit, so these are the four bytes a PNG begins with.
    EXPECT_EQ(run.out.substr(0, 4), "\x89PNG");
    EXPECT_GT(file_bytes(scratch.file("chart.prn")).size(), 1000u);
    EXPECT_EQ(pdf_page_count(scratch.file("chart.pdf")), 1);
}

TEST_F(PageTool, AQueueNameIsEchoedSafely) {
    TestPrintService service;
    ASSERT_TRUE(service.start({}));
    const ToolRun run = run_tool(reedy_point_and({"--print-to", "caf\xC3\xA9\xE2\x80\xAEq"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quillby-predict: caf\xC3\xA9\\u{202E}q: no such printer\n");
}

TEST_F(PageTool, RefusalsBeforeAnythingIsDrawn) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {reedy_point_and({"--print-to", "two words"}),
         "--print-to: \"two words\" names no printer: a queue's name has no spaces, controls or any of / \\ ? ' \" #"},
        {reedy_point_and({"--print-to", "ipp:///x"}), "--print-to: \"ipp:///x\" names no printer: not an IPP address (ipp://host/path)"},
        {reedy_point_and({"--pdf", "-"}), "--pdf wants a file name (./- for a file of that name)"},
        {reedy_point_and({"--pdf", "same.x", "--png", "same.x"}), "--pdf and --png name the same file, \"same.x\"; give each its own"},
        {{"--all-places", "--date", "06-21", "--pdf", "x.pdf"},
         "--pdf makes a page of the chart of one place (--at, --station or --place)"},
        {{"--place", "Erie", "--nearest-station", "--print-to", "Office"},
         "--nearest-station takes only the place and --format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolRun run = run_tool(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "quillby-predict: " + c.message + "; see --help\n");
    }
    const ToolRun range = run_tool({"--station", "Reedy Point", "--date", "06-21..06-22", "--print-to", "Office"});
    EXPECT_EQ(range.status, 2);
    EXPECT_EQ(range.err, "quillby-predict: --print-to prints the chart of one date; give --date MM-DD; see --help\n");
    // Covers all the runs above: even the rows that name a --pdf or --png file must leave none
    // behind.
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

}  // namespace
