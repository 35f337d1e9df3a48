// 'P' with a printer of the print service: a real IPP printer (ippeveprinter
// on loopback) takes the chart as a page while the chart goes on; the page
// it kept, decoded, shows the chart's pixels scaled; a printer that is gone
// or answers nothing is one line on the status line, and the chart stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_keys.h"
#include "chart_fixture.h"
#include "pc/print_service.h"
#include "print/page_print.h"
#include "support/file_bytes.h"
#include "support/ipp_printer.h"
#include "support/page_reader.h"

namespace {

constexpr int kLeft = 75;

// Colours as the printer models print them: 0..7 paper, 8..15 black ink.
struct Printed {
    uint8_t rgb[16][3];
    Printed() {
        for (int i = 0; i < 16; ++i)
            for (int k = 0; k < 3; ++k) rgb[i][k] = i < 8 ? 255 : 0;
    }
};

class PrintServiceKeyTest : public ChartTest {
protected:
    IppPrinter printer;
    std::vector<std::string> statuses;   // the status line at each wait, as it changed

    void SetUp() override {
        ChartTest::SetUp();
        // Before the last scripted key, the send is let end (really: it runs
        // on a thread of its own) so the key loop can show how it went.
        fe.on_wait = [this] {
            const std::string now = gr_caption(gc, kGrCaptionStatus);
            if (statuses.empty() || statuses.back() != now) statuses.push_back(now);
            if (headless_script_left() == 1) print_send_wait_all();
        };
    }
    void TearDown() override {
        fe.on_wait = nullptr;
        print_send_wait_all();
        print_service_test_set_timeout_ms(0);
        ChartTest::TearDown();
    }
    ChartRequest to_printer() const {
        ChartRequest r = station("Reedy Point", 6, 21);
        r.printer_index = 46;
        std::strcpy(r.port_name, "LPT1");
        r.printer_queue = printer.uri();
        return r;
    }
    // P, a cursor move while the page is on its way, a pause for the last
    // key (the send ends then), Escape.
    ChartSession& run(ChartSession& s) {
        headless_key('P');
        headless_ext(kLeft);
        headless_idle(10);
        headless_key(27);
        EXPECT_EQ(run_chart(s).exit_code, 0);
        EXPECT_EQ(headless_script_left(), 0);
        return s;
    }
};

TEST_F(PrintServiceKeyTest, APdfPrinterGetsTheChartAsAPageAndTheChartGoesOn) {
    ASSERT_TRUE(printer.start("application/pdf,image/pwg-raster"));
    const ChartRequest request = to_printer();
    ChartSession s(gc, request, true);
    run(s);
    EXPECT_EQ(s.cursor.column, 637) << "the keys went on while the page was sent";
    const std::string uri = printer.uri();
    ASSERT_GE(statuses.size(), 3u);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), uri + ": sending ..."), statuses.end());
    EXPECT_EQ(statuses.back(), uri + ": sent");
    EXPECT_EQ(gr_caption(gc, kGrCaptionStatus), uri + ": sent");

    ASSERT_TRUE(printer.wait_for_documents(1));
    const std::string kept = printer.documents()[0].string();
    EXPECT_EQ(pdf_page_count(kept), 1);
    // The chart as it stood at 'P' (before the cursor's first line), 8 in
    // wide on the printer's Letter paper: a quarter inch in, 6.2 in of
    // chart and date line in the middle of the 10.5 in between the margins.
    ASSERT_EQ(fe.at_prompt.size(), 1u);
    const Pixels& chart = fe.at_prompt[0];
    const PageImage shown = read_pdf_page(kept, 320);
    const Printed ink;
    EXPECT_EQ(pixels_differing(shown, {0.25, 2.4, 8, 6}, chart.data(), 640, 480, ink.rgb, 0), 0);
    const PagePrint page = page_print_of({640, 480, 640, chart.data()}, print_date_line("Reedy Point", request.date),
                                         PageColours::printed);
    EXPECT_EQ(pixels_differing(shown, {0.25, 8.5, 8, 0.1}, page.date_line.data(), 640, kDateLineRows, ink.rgb, 0), 0);
}

TEST_F(PrintServiceKeyTest, ARasterPrinterGetsItsRasterAtItsResolution) {
    ASSERT_TRUE(printer.start());   // ippeveprinter's own: PWG and Apple raster, 600 dpi
    const ChartRequest request = to_printer();
    ChartSession s(gc, request, true);
    run(s);
    EXPECT_EQ(gr_caption(gc, kGrCaptionStatus), printer.uri() + ": sent");
    ASSERT_TRUE(printer.wait_for_documents(1));
    const std::string kept = printer.documents()[0].string();
    EXPECT_EQ(printer.documents()[0].extension(), ".pwg");
    std::string type;
    const PageImage shown = read_raster_page(file_bytes(kept), &type);
    EXPECT_EQ(type, "black_1");
    EXPECT_EQ(shown.dpi, 600);
    EXPECT_EQ(shown.width, 5100);
    EXPECT_EQ(shown.height, 6600);
    const Printed ink;
    EXPECT_EQ(pixels_differing(shown, {0.25, 2.4, 8, 6}, fe.at_prompt[0].data(), 640, 480, ink.rgb, 0), 0);
}

TEST_F(PrintServiceKeyTest, APrinterGoneOrSilentIsOneLineAndTheChartStays) {
    print_service_test_set_timeout_ms(1000);
    SilentPrinter silent;
    ASSERT_TRUE(silent.listening());
    ASSERT_TRUE(printer.start("application/pdf"));
    const std::string gone = printer.uri();
    printer.stop();
    struct Case {
        const char* name;
        std::string uri;
        std::string reason;
    };
    const Case cases[] = {
        {"gone", gone, "can't be reached (nothing answers there)"},
        {"silent", silent.uri(), "no answer in 1 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statuses.clear();
        fe.at_prompt.clear();
        ChartRequest request = to_printer();
        request.printer_queue = c.uri;
        ChartSession s(gc, request, true);
        run(s);
        EXPECT_EQ(s.cursor.column, 637);
        EXPECT_EQ(gr_caption(gc, kGrCaptionStatus), c.uri + ": " + c.reason);
        EXPECT_EQ(fe.at_prompt.size(), 1u) << "no redraw";

        // The chart is drawn and printed again as ever.
        headless_key(27);
        EXPECT_EQ(run_chart(station("Reedy Point", 6, 21)).exit_code, 0);
    }
}

}  // namespace
