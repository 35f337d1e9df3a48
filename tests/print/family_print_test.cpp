// Every printer model prints the chart: its job, read back by a virtual
// printer of the model's command-set family, shows the screen turned a
// quarter, dot for dot, where the positioning put it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "pc/graphics.h"
#include "print/decoder.h"
#include "print/engine.h"
#include "print/print_fixture.h"
#include "print/printer_defs.h"
#include "print/printer_names.h"

namespace {

// The family each model belongs to, by its name, and where its positioning
// puts the image (inches from the left and the top).
struct ModelFamily {
    Family family;
    int density;        // decode_job's dot_density
    double left_in, top_in;
};

ModelFamily family_of(int index) {
    const std::string name = printer_name(index);
    auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
    const std::set<int> epson9 = {0, 4, 5, 12, 13, 18, 19, 20, 27, 28, 29, 31, 36, 39, 40, 41,
                                  42, 47, 48, 52, 74, 75, 79, 80, 91, 93, 94, 102, 107, 108};
    const std::set<int> epson24 = {2, 3, 6, 30, 44, 45, 49, 50, 51, 68, 76, 77, 83, 92, 106};
    const std::set<int> ibm8 = {1, 17, 25, 53, 54, 61, 63, 82, 86, 89, 96, 110, 111, 112, 116, 117, 120};
    const std::set<int> lasers = {11, 32, 37, 38, 56, 57, 58, 69, 70, 71, 72, 73, 78, 84, 90, 95, 97, 98, 99, 100, 113, 118, 123};
    if (index == 43 || index == 46) return {Family::epson_9pin, 0, 0, 0};
    if (epson9.count(index)) return {Family::epson_9pin, 0, 1, 1};
    if (epson24.count(index)) return {Family::epson_24pin, 0, 1, 1};
    if (has("Star Micronix") && !has("NB-15") && !has("ND-15") && !has("NX-1000")) return {Family::star_gemini, 0, 1, 1};
    if (ibm8.count(index)) return {Family::ibm_8pin, 0, 0, 1};
    if (index == 22 || index == 62) return {Family::ibm_24pin, 0, 0, 1.0 / 6};
    if (index == 15) return {Family::citoh, 0, 0, 0};
    if (has("C. Itoh") || has("Imagewriter")) return {Family::citoh, 0, 1, 1};
    if (has("IDS")) return {Family::etx, 84, 0, 1};
    if (index == 88) return {Family::etx, 72, 0, 0};
    if (index == 81 || index == 85 || index == 87) return {Family::etx, 72, 0, 1};
    if (index == 114) return {Family::tandy, 0, 0, 0};
    if (index == 26 || index == 115) return {Family::tandy, 0, 0, 1};
    if (has("Seikosha GP")) return {Family::seikosha, 0, 0, 1};
    if (index == 7) return {Family::anadex, 0, 0, 0};
    if (has("Anadex")) return {Family::anadex, 0, 0, 1};
    if (index == 121) return {Family::toshiba, 0, 0, 0};
    if (index == 119 || index == 122) return {Family::toshiba, 0, 0, 1};
    if (has("DEC")) return {Family::sixel, 0, 0, 0};
    if (index == 55) return {Family::pcl, 75, 0, 0};
    if (index == 59 || index == 60) return {Family::pcl, 96, 0, 0};
    if (lasers.count(index)) return {Family::pcl, 75, 1, 1};
    if (has("Canon LBP")) return {Family::canon, 0, 0, 0};
    ADD_FAILURE() << "no family for model " << index << " " << name;
    return {Family::epson_9pin, 0, 0, 0};
}

// What a dot shows for a screen colour: black ink for colours 8..15; on the
// seven-ink printers the colour's ink (plus 1; none for paper); on the
// colour-plane printers the plane bits.
uint8_t expected_dot(const PrinterDef& def, uint8_t colour, int planes) {
    static const uint8_t ink[16] = {7, 3, 6, 2, 5, 1, 4, 7, 0, 3, 6, 2, 5, 1, 4, 7};
    if (def.colour_type == kColourInks) return ink[colour] == 7 ? 0 : static_cast<uint8_t>(ink[colour] + 1);
    if (def.colour_type == kColourPlanes && planes > 1) return static_cast<uint8_t>(colour & ((1 << planes) - 1));
    return colour >= 8 ? 1 : 0;
}

// Checks the page the virtual printer of family `fam` makes of the chart's
// job in the date file. Returns a description of the first problem.
std::string check_page(const PrnJob& job, const PrinterDef& def, const ModelFamily& fam, const TestPicture& picture,
                       int planes) {
    const std::vector<uint8_t> bytes = read_bytes("F0621.DAT");
    const Decoded page = decode_job(fam.family, bytes, def.h_dpi, def.v_dpi, fam.density);
    if (!page.error.empty()) return "the printer reads " + page.error;
    if (page.form_feeds != (def.page_eject.empty() ? 0 : 1)) return "form feeds: " + std::to_string(page.form_feeds);

    const JobGeometry g(def, picture.width, picture.height);
    if (def.init.find("<U") == std::string_view::npos) planes = 1;   // no plane count sent: one plane
    if (prn_rows(job) != g.rows || prn_cols(job) != g.cols) return "job size differs";
    const int64_t per_col = kUnitsPerInch / def.h_dpi, per_row = kUnitsPerInch / def.v_dpi;
    if (page.origin_x < 0) return "no graphics";
    const int left = static_cast<int>(page.origin_x / per_col), top = static_cast<int>(page.origin_y / per_row);
    const int want_left = static_cast<int>(fam.left_in * def.h_dpi + 0.5), want_top = static_cast<int>(fam.top_in * def.v_dpi + 0.5);
    if (left != want_left || top != want_top)
        return "image at " + std::to_string(left) + "," + std::to_string(top) + " dots, expected " +
               std::to_string(want_left) + "," + std::to_string(want_top);

    int wrong = 0;
    std::string first;
    size_t expected_dots = 0;
    for (int r = 0; r < g.rows; ++r) {
        const int x = g.screen_x(r);
        for (int c = 0; c < g.cols; ++c) {
            const uint8_t want = expected_dot(def, picture.at(x, g.screen_y(c)), planes);
            const uint8_t got = page.at(top + r, left + c);
            expected_dots += want != 0;
            if (want != got && wrong++ == 0)
                first = "row " + std::to_string(r) + " col " + std::to_string(c) + ": " + std::to_string(got) +
                        " for " + std::to_string(want);
        }
    }
    size_t printed = 0;
    for (uint8_t d : page.dots) printed += d != 0;
    if (wrong) return std::to_string(wrong) + " dots differ, first at " + first;
    if (printed != expected_dots) return std::to_string(printed - expected_dots) + " dots outside the image";
    return "";
}

// Prints `picture` on model `index` as the chart's P key does.
std::string check_model(int index, const TestPicture& picture, int planes) {
    std::remove("F0621.DAT");
    PrnJob job;
    if (print_chart(job, static_cast<int16_t>(index), "F0621.DAT", picture.screen()) != 1)
        return "the job failed, error " + std::to_string(prn_error(job));
    return check_page(job, printer_def(index), family_of(index), picture, planes);
}

// The same job for a definition of the test's own.
std::string check_definition(const PrinterDef& def, const ModelFamily& fam, const TestPicture& picture) {
    std::remove("F0621.DAT");
    const PrnScreen screen = picture.screen();
    PrnJob job;
    prn_set_screen_mode(job, prn_bios_mode_for(screen.width, screen.height), screen);
    prn_select_printer(job, def, "F0621.DAT");
    prn_set_options(job, true, true);
    const uint8_t ink[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    prn_set_colour_map(job, ink);
    if (prn_print_area(job, 0, 0, screen.width - 1, screen.height - 1, 800, 0, 100, 100) != 1)
        return "the job failed, error " + std::to_string(prn_error(job));
    return check_page(job, def, fam, picture, 1);
}

class FamilyPrintTest : public PrintTest {};

}  // namespace

TEST_F(FamilyPrintTest, EveryModelPrintsTheChartTurnedAQuarter) {
    const TestPicture chart(640, 350);
    for (int i = 0; i < kPrinterCount; ++i) {
        SCOPED_TRACE(std::to_string(i) + " " + printer_name(i));
        EXPECT_EQ(check_model(i, chart, 4), "");
    }
}

// The VGA chart: 480 lines, planes of 12h; the shape stays 4:3.
TEST_F(FamilyPrintTest, VgaChartOnOneModelOfEachFamily) {
    const TestPicture chart(640, 480);
    for (int i : {43, 45, 46, 61, 62, 15, 10, 88, 64, 114, 101, 7, 121, 33, 56, 57, 58, 24, 69, 103}) {
        SCOPED_TRACE(std::to_string(i) + " " + printer_name(i));
        EXPECT_EQ(check_model(i, chart, 4), "");
    }
}

// The definitions of six models as first written: the virtual printers show
// what goes wrong with them (the bands run on or overprint, or the data
// leaves the printer's range), and the mended ones print.
TEST_F(FamilyPrintTest, FirstDefinitionsOfTheMendedModelsDoNotPrint) {
    const TestPicture chart(640, 350);
    using namespace std::string_view_literals;
    struct Case {
        int index;
        PrinterDef first;
    };
    const Case cases[] = {
        {43, {.init = "\x1B@"sv, .line_header = "\x1BK<CL>"sv, .page_eject = "\f"sv, .reset = "\x1B@"sv,
              .colour_type = 2, .bits_per_byte = 8, .pins = 8, .h_dpi = 60, .v_dpi = 72}},
        {33, {.graphics_on = "\x1BP1q"sv, .graphics_off = "\x1B\\-"sv, .colour_type = 2, .reverse_bits = 1,
              .add_value = 63, .bits_per_byte = 6, .pins = 6, .h_dpi = 144, .v_dpi = 72}},
        {114, {.line_header = "\x12"sv, .line_end = "\x1E"sv, .colour_type = 2, .reverse_bits = 1, .shift_bits = 1,
               .or_mask = 128, .bits_per_byte = 7, .pins = 7, .h_dpi = 60, .v_dpi = 72}},
        {7, {.graphics_on = "\x1BG"sv, .graphics_off = "\x1BP"sv, .page_eject = "\f"sv, .colour_type = 2,
             .or_mask = 64, .bits_per_byte = 6, .pins = 6, .h_dpi = 72, .v_dpi = 72}},
        {121, {.line_header = "\x1B>\x1B;<C4>"sv, .line_end = "\x1B<<C>"sv, .page_eject = "\f"sv, .colour_type = 2,
               .bits_per_byte = 6, .pins = 24, .h_dpi = 180, .v_dpi = 180}},
        // The graphics new line after the string terminator: printed as a '-'.
        {34, {.graphics_on = "\x1BP1q"sv, .graphics_off = "\x1B\\-"sv, .line_end = "-"sv, .page_eject = "\f"sv,
              .colour_type = 2, .reverse_bits = 1, .add_value = 63, .bits_per_byte = 6, .pins = 6, .h_dpi = 144,
              .v_dpi = 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printer_name(c.index));
        EXPECT_NE(check_definition(c.first, family_of(c.index), chart), "");
        EXPECT_EQ(check_definition(printer_def(c.index), family_of(c.index), chart), "");
    }
}

// The chart passes its graphics context's screen: the same picture drawn
// there prints the same bytes.
TEST_F(FamilyPrintTest, PrintsTheGraphicsLibrarysScreen) {
    const std::unique_ptr<GrContext> owned = std::make_unique<GrContext>();
    GrContext& gc = *owned;
    ASSERT_TRUE(gr_select_adapter_lines(gc, 350));
    gr_install_driver(gc, kGrEgaVga);
    gr_init(gc);
    ASSERT_EQ(gr_result(gc), kGrOk);
    const TestPicture chart(640, 350);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) gr_put_pixel(gc, x, y, chart.at(x, y));
    PrnJob job;
    ASSERT_EQ(print_chart(job, 45, "F0621.DAT", prn_graphics_screen(gc)), 1);
    const std::vector<uint8_t> from_graphics = read_bytes("F0621.DAT");
    gr_close(gc);
    gr_power_on(gc);
    ASSERT_EQ(print_chart(job, 45, "F0621.DAT", chart.screen()), 1);
    EXPECT_TRUE(read_bytes("F0621.DAT") == from_graphics);
    EXPECT_EQ(check_model(45, chart, 4), "");
}

// The DEC jobs: every band's graphics new line inside the sixel string, and
// after the terminator nothing but the page eject.
TEST_F(FamilyPrintTest, DecJobsEndWithTheTerminator) {
    const TestPicture chart(640, 350);
    for (int i : {33, 34, 35}) {
        SCOPED_TRACE(printer_name(i));
        EXPECT_EQ(check_model(i, chart, 4), "");
        const std::vector<uint8_t> job = read_bytes("F0621.DAT");
        const std::string text(job.begin(), job.end());
        const size_t st = text.rfind("\x1B\\");
        ASSERT_NE(st, std::string::npos);
        EXPECT_EQ(text.substr(st + 2), printer_def(i).page_eject);
        EXPECT_EQ(text[st - 1], '-');
        EXPECT_EQ(text.find("\x1B\\"), st) << "one sixel string";
    }
}
