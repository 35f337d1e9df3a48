// The chart as a page of today's printers: the date line in the 8x8 font,
// the layout on the paper, the document each kind of printer gets (PDF, PWG
// or Apple raster, its type and resolution), and the PDF file, read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pc/graphics.h"
#include "pc/graphics_text.h"
#include "pc/palette.h"
#include "print/page_print.h"
#include "print_fixture.h"
#include "support/page_reader.h"

namespace {

// Colours as the printer models print them: 0..7 paper, 8..15 black ink.
uint8_t kPrinted[16][3];
const bool printed_ready = [] {
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) kPrinted[i][k] = i < 8 ? 255 : 0;
    return true;
}();

const CivilDate kJune21{1994, 5, 21};

TEST(PagePrint, TheDateLineIsTheMainScreensWordsInThe8x8Font) {
    const std::string line = print_date_line("Reedy Point", kJune21);
    EXPECT_EQ(line, "Predictions for Reedy Point on June 21, 1994");
    const TestPicture picture(640, 480);
    const PagePrint page = page_print_of(picture.screen(), line, PageColours::printed);
    EXPECT_EQ(page.title, line);
    EXPECT_EQ(page.width, 640);
    EXPECT_EQ(page.lines, 480);
    EXPECT_TRUE(page.screen == picture.pixels) << "a copy of the screen";

    // The same text drawn centred at the top of a screen of its own.
    auto gc = std::make_unique<GrContext>();
    gr_install_driver(*gc, kGrEgaVga);
    gr_init(*gc);
    gr_set_color(*gc, 15);
    gr_set_text_justify(*gc, kGrCenterText, kGrTopText);
    gr_text_xy(*gc, 320, 0, line.c_str());
    ASSERT_EQ(page.date_line.size(), 640u * kDateLineRows);
    EXPECT_TRUE(std::equal(page.date_line.begin(), page.date_line.end(), gr_pixels(*gc)));
    EXPECT_GT(std::count(page.date_line.begin(), page.date_line.end(), 15), 200);
}

TEST(PagePrint, TheChartIsCentredOnThePaperWithTheDateLineBelow) {
    const TestPicture picture(640, 480);
    const PagePrint page = page_print_of(picture.screen(), "x", PageColours::printed);
    struct Case {
        const char* paper;
        PaperArea area;
        PictureSpot chart, line;
    };
    const Case cases[] = {
        // 8 x 6 in and the line 0.1 in high 0.1 in under it: 6.2 in in the
        // middle of 10.5 in of the printable height.
        {"Letter", letter_paper(), {0.25, 2.4, 8.0, 6.0}, {0.25, 8.5, 8.0, 0.1}},
        {"A4, narrow side margins", {210 / 25.4, 297 / 25.4, 0.1, 0.1, 0.25, 0.25},
         {(210 / 25.4 - 8) / 2, 0.25 + (297 / 25.4 - 0.5 - 6.2) / 2, 8.0, 6.0},
         {(210 / 25.4 - 8) / 2, 0.25 + (297 / 25.4 - 0.5 - 6.2) / 2 + 6.1, 8.0, 0.1}},
        {"a 4 x 6 in card: the chart shrinks to the room", {4, 6, 0.25, 0.25, 0.25, 0.25},
         {0.25, 3 - 3.5 * 0.775 / 2, 3.5, 2.625}, {0.25, 3 - 3.5 * 0.775 / 2 + 2.625 + 3.5 / 80, 3.5, 3.5 / 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        const Page laid = page_layout(page, c.area);
        EXPECT_DOUBLE_EQ(laid.width_in, c.area.width_in);
        ASSERT_EQ(laid.pictures.size(), 2u);
        const PagePicture& chart = laid.pictures[0];
        const PagePicture& line = laid.pictures[1];
        EXPECT_NEAR(chart.left_in, c.chart.left_in, 1e-9);
        EXPECT_NEAR(chart.top_in, c.chart.top_in, 1e-9);
        EXPECT_NEAR(chart.width_in, c.chart.width_in, 1e-9);
        EXPECT_NEAR(chart.height_in, c.chart.height_in, 1e-9);
        EXPECT_NEAR(line.top_in, c.line.top_in, 1e-9);
        EXPECT_NEAR(line.height_in, c.line.height_in, 1e-9);
        EXPECT_EQ(chart.width, 640);
        EXPECT_EQ(line.height, kDateLineRows);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(chart.rgb[i][0], kPrinted[i][0]) << i;
    }
}

// What a printer said it takes, and the document it then gets.
TEST(PagePrint, EachPrinterGetsTheDocumentItTakes) {
    const TestPicture picture(640, 480);
    const PagePrint page = page_print_of(picture.screen(), "Predictions for a test", PageColours::printed);
    PrinterAbilities pdf;
    pdf.pdf = pdf.pwg_raster = true;
    PrinterAbilities pwg;   // as ippeveprinter describes itself
    pwg.pwg_raster = pwg.urf = true;
    pwg.pwg_types = {"black_1", "sgray_8"};
    pwg.pwg_dpi = {300, 600};
    pwg.default_dpi = 600;
    pwg.media_width_hmm = 21000;   // A4
    pwg.media_length_hmm = 29700;
    PrinterAbilities grey = pwg;
    grey.pwg_types = {"sgray_8", "srgb_8"};
    grey.pwg_dpi = {150, 1200};
    grey.default_dpi = 1200;
    PrinterAbilities urf;
    urf.urf = true;
    urf.urf_keywords = {"CP1", "RS300-600", "W8", "SRGB24"};
    urf.default_dpi = 0;
    PrinterAbilities colour_urf = urf;
    colour_urf.urf_keywords = {"RS360", "SRGB24"};
    struct Case {
        const char* name;
        PrinterAbilities printer;
        std::string format, type;
        int dpi;
        int width_dots;
    };
    const Case cases[] = {
        {"PDF first", pdf, "application/pdf", "", 0, 0},
        {"PWG: black dots at its own 600 dpi on its A4", pwg, "image/pwg-raster", "black_1", 600, 4960},
        {"PWG grey: 1200 dpi is its own", grey, "image/pwg-raster", "sgray_8", 1200, 9921},
        {"Apple raster, grey, the finest up to 600", urf, "image/urf", "sgray_8", 600, 5100},
        {"Apple raster in colour only", colour_urf, "image/urf", "srgb_8", 360, 3060},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintDocument document;
        std::string why;
        ASSERT_TRUE(page_print_document(page, c.printer, document, why)) << why;
        EXPECT_EQ(document.format, c.format);
        if (c.format == "application/pdf") {
            EXPECT_EQ(document.bytes.rfind("%PDF-", 0), 0u);
            continue;
        }
        std::string type;
        const PageImage shown = read_raster_page(document.bytes, &type);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(shown.dpi, c.dpi);
        EXPECT_EQ(shown.width, c.width_dots);
        if (c.dpi == 600 && c.type == "black_1") {
            // On A4 with no margins told: the chart 8 in wide, centred.
            const double left = (210 / 25.4 - 8) / 2, top = (297 / 25.4 - 6.2) / 2;
            EXPECT_EQ(pixels_differing(shown, {left, top, 8, 6}, picture.pixels.data(), 640, 480, kPrinted, 0), 0);
            EXPECT_EQ(pixels_differing(shown, {left, top + 6.1, 8, 0.1}, page.date_line.data(), 640, kDateLineRows,
                                       kPrinted, 0),
                      0);
        }
    }
    PrintDocument none;
    std::string why;
    EXPECT_FALSE(page_print_document(page, PrinterAbilities{}, none, why));
    EXPECT_EQ(why, "takes neither PDF nor PWG or Apple raster");
}

TEST(PagePrint, ThePdfFileIsOneLetterPageWithTheChartInItsColours) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make("qb_page_pdf_"));
    const TestPicture picture(640, 480);
    const PagePrint page = page_print_of(picture.screen(), print_date_line("Erie", kJune21), PageColours::screen);
    const std::string path = dir.file("chart.pdf");
    std::string error;
    ASSERT_TRUE(page_print_pdf_file(page, path.c_str(), &error)) << error;
    EXPECT_EQ(pdf_page_count(path), 1);
    EXPECT_EQ(pdf_page_size(path), "612 x 792 pts (letter)");
    // Four dots a pixel: poppler smooths pictures it shows at less than four
    // times their size, whatever the document says.
    const PageImage shown = read_pdf_page(path, 320);
    EXPECT_EQ(pixels_differing(shown, {0.25, 2.4, 8, 6}, picture.pixels.data(), 640, 480, pc_palette_rgb, 0), 0);
    EXPECT_EQ(pixels_differing(shown, {0.25, 8.5, 8, 0.1}, page.date_line.data(), 640, kDateLineRows, kPrinted, 0), 0);

    const std::string missing = dir.file("none/chart.pdf");
    EXPECT_FALSE(page_print_pdf_file(page, missing.c_str(), &error));
    EXPECT_EQ(error.rfind("can't write " + missing, 0), 0u) << error;
}

}  // namespace
