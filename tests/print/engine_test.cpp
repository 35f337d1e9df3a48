// The print engine's jobs byte by byte: line headers, band and raster
// structure, positioning, the template language, data transforms, and what
// happens when the output can't be opened or written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "print/engine.h"
#include "print/print_fixture.h"
#include "print/printer_defs.h"

using namespace std::string_view_literals;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Index of the first occurrence of `needle` in `hay` from `from`, or npos.
size_t find(const Bytes& hay, std::string_view needle, size_t from = 0) {
    auto it = std::search(hay.begin() + static_cast<long>(std::min(from, hay.size())), hay.end(), needle.begin(), needle.end());
    return it == hay.end() ? std::string::npos : static_cast<size_t>(it - hay.begin());
}

size_t count(const Bytes& hay, std::string_view needle) {
    size_t n = 0;
    for (size_t at = find(hay, needle); at != std::string::npos; at = find(hay, needle, at + needle.size())) ++n;
    return n;
}

class EngineTest : public PrintTest {
protected:
    TestPicture chart{640, 350};
    PrnJob last;   // the last job run

    // A job of the whole screen at the chart's settings, `width` x `height`
    // hundredths of an inch, to `output`.
    int job(const PrinterDef& def, const char* output, int32_t width = 800, int32_t height = 0,
            const TestPicture* picture = nullptr) {
        std::ofstream(path("lpt1"), std::ios::trunc).flush();
        const PrnScreen s = (picture ? *picture : chart).screen();
        last = PrnJob{};
        prn_set_screen_mode(last, prn_bios_mode_for(s.width, s.height), s);
        prn_select_printer(last, def, output);
        prn_set_options(last, true, true);
        const uint8_t ink[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
        prn_set_colour_map(last, ink);
        return prn_print_area(last, 0, 0, static_cast<int16_t>(s.width - 1), static_cast<int16_t>(s.height - 1), width,
                              height, 100, 100);
    }
    Bytes lpt1() { return read_bytes(path("lpt1")); }
};

}  // namespace

TEST_F(EngineTest, LineHeadersForABandOf640Columns) {
    // 10.67 inches across at 60 dpi, 8.00 at 80 dpi: 640 dots a line.
    ASSERT_EQ(job(printer_def(43), "LPT1", 800, 1067), 1);
    EXPECT_EQ(prn_cols(last), 640);
    Bytes out = lpt1();
    size_t at = find(out, "\x1BK");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(out[at + 2], 0x80);
    EXPECT_EQ(out[at + 3], 0x02);

    ASSERT_EQ(job(printer_def(15), "LPT1", 800, 800), 1);
    out = lpt1();
    EXPECT_NE(find(out, "\x1BN\x1BS0640"), std::string::npos);
}

// 640 x 350 on a 60 x 72 dpi 8-pin head: 8.00 x 6.00 inches, 576 rows in 72
// bands of 360 columns, each band its header, its data and CR LF.
TEST_F(EngineTest, EightPinChartIs72BandsOf360Columns) {
    ASSERT_EQ(job(printer_def(46), "LPT1"), 1);
    EXPECT_EQ(prn_rows(last), 576);
    EXPECT_EQ(prn_cols(last), 360);
    const Bytes out = lpt1();
    const std::string_view head = "\x1B" "A\x08"sv;
    ASSERT_GE(out.size(), head.size());
    ASSERT_EQ(Bytes(out.begin(), out.begin() + 3), bytes_of(head));
    size_t at = head.size();
    for (int band = 0; band < 72; ++band) {
        ASSERT_EQ(Bytes(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at) + 4),
                  bytes_of("\x1BK\x68\x01"sv)) << "band " << band;
        at += 4 + 360;
        ASSERT_EQ(Bytes(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at) + 2), bytes_of("\r\n"))
            << "band " << band;
        at += 2;
    }
    EXPECT_EQ(Bytes(out.begin() + static_cast<long>(at), out.end()), bytes_of("\x1B" "2\f\x1B@"sv));
}

TEST_F(EngineTest, LaserJetRasterRowsAndPositioning) {
    ASSERT_EQ(job(printer_def(56), "LPT1"), 1);
    const Bytes out = lpt1();
    EXPECT_EQ(count(out, "\x1B*b113W"), 1200u);
    const std::string_view start = "\x1B*t150R\x1B*p300x\x1B*p300Y\x1B*r1A"sv;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(start.size())), bytes_of(start));
    // Each row: the header and 113 bytes.
    EXPECT_EQ(out.size(), start.size() + 1200 * (7 + 113) + "\x1B*rB\f\x1B" "E"sv.size());
}

TEST_F(EngineTest, PositioningOfTheEpsonLqAndTheDeskJet) {
    ASSERT_EQ(job(printer_def(45), "LPT1"), 1);
    const Bytes lq = lpt1();
    const std::string lq_start = std::string("\x1B@\r\x1Bg\x1Bl\x0F\x1B" "A\x04") + std::string(15, '\n') + "\x1B" "3\x18";
    EXPECT_EQ(Bytes(lq.begin(), lq.begin() + static_cast<long>(lq_start.size())), bytes_of(lq_start));

    ASSERT_EQ(job(printer_def(55), "LPT1"), 1);
    const Bytes dj = lpt1();
    const std::string_view dj_start = "\x1B*t100R\x1B*r1A"sv;
    EXPECT_EQ(Bytes(dj.begin(), dj.begin() + static_cast<long>(dj_start.size())), bytes_of(dj_start));
}

// Mode 10h has 4 planes: each row goes as three V planes and a last W.
TEST_F(EngineTest, PaintJetPlanesEndWithVThenW) {
    ASSERT_EQ(job(printer_def(57), "LPT1"), 1);
    const Bytes out = lpt1();
    EXPECT_NE(find(out, "\x1B*r4U"), std::string::npos);
    const size_t rows = static_cast<size_t>(prn_rows(last));
    EXPECT_EQ(count(out, "\x1B*b135V"), 3 * rows);
    EXPECT_EQ(count(out, "\x1B*b135W"), rows);
    // Within a row: V, V, V, then W.
    size_t at = find(out, "\x1B*r1A");
    for (int plane = 0; plane < 8; ++plane) {
        at = find(out, "\x1B*b135", at + 1);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(out[at + 6], plane % 4 == 3 ? 'W' : 'V') << "plane " << plane;
    }
    // The palette: colour 0 first, red, green, blue, index.
    EXPECT_NE(find(out, "\x1B*v90A\x1B*v88B\x1B*v85C\x1B*v0I\x1B*v5A"), std::string::npos);
    EXPECT_EQ(count(out, "I\x1B*v"), 15u);
}

// Screen columns 638 and 639 in ink: the first band's top two dots, the data
// byte 03h, which the ML92 doubles; the 03h of its commands goes once.
TEST_F(EngineTest, OkidataDoublesDataByte03hButNoCommandByte) {
    TestPicture edge(640, 350);
    std::fill(edge.pixels.begin(), edge.pixels.end(), 0);
    for (int y = 0; y < 350; ++y) edge.pixels[static_cast<size_t>(y) * 640 + 638] = edge.pixels[static_cast<size_t>(y) * 640 + 639] = 15;
    ASSERT_EQ(job(printer_def(88), "LPT1", 800, 0, &edge), 1);
    const Bytes out = lpt1();
    std::string band = "\x1C\x03";
    for (int c = 0; c < prn_cols(last); ++c) band += "\x03\x03";
    band += "\x03\x0E\x03\x02";
    ASSERT_GE(out.size(), band.size());
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(band.size())), bytes_of(band));
}

// Seven-bit heads: the top dot goes to bit 0, the seventh to bit 6.
TEST_F(EngineTest, ReversalStaysWithinTheBitsOfAByte) {
    TestPicture top(640, 350);
    std::fill(top.pixels.begin(), top.pixels.end(), 0);
    for (int y = 0; y < 350; ++y) top.pixels[static_cast<size_t>(y) * 640 + 639] = 15;
    ASSERT_EQ(job(printer_def(114), "LPT1", 800, 0, &top), 1);   // Tandy: OR 80h
    Bytes out = lpt1();
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], 0x12);
    EXPECT_EQ(out[1], 0x81);
    ASSERT_EQ(job(printer_def(33), "LPT1", 800, 0, &top), 1);    // sixel: plus 63
    out = lpt1();
    const size_t at = find(out, "\x1BP1q");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(out[at + 4], 0x3F + 0x01);
}

TEST_F(EngineTest, TemplateFormats) {
    PrinterDef def = printer_def(43);
    // C = 640, W = 640, P = 640, H = 60, V = 72.
    def.init = "<C>|<C0>|<CA>|<c5>|<CC>|<CH>|<CL>|<R>|<h2>|<V>|<W>|<P>|<<C>|<?>"sv;   // '<' sends its own code as one byte; '?' in decimal
    def.graphics_on = def.graphics_off = def.line_header = def.line_end = def.page_eject = def.finish = def.reset = {};
    def.position = " 6:<YF>||3:<X1>"sv;
    ASSERT_EQ(job(def, "LPT1", 800, 1067), 1);
    const Bytes out = lpt1();
    std::string want = "640|640|640|00640|\x80|\x02\x80|\x80\x02|60|60|72|640|640|<|63";
    want += std::string(6, '\n') + "3";
    EXPECT_EQ(Bytes(out.begin(), out.begin() + std::min(out.size(), want.size())), bytes_of(want));
}

TEST_F(EngineTest, AnUnknownFormatStopsTheOutputThere) {
    PrinterDef def = printer_def(46);
    def.line_header = "\x1BK<CQ>"sv;
    EXPECT_EQ(job(def, "LPT1"), 0);
    EXPECT_EQ(prn_error(last), kPrnErrFormat);
    EXPECT_EQ(lpt1(), bytes_of("\x1B" "A\x08\x1BK"sv));
}

TEST_F(EngineTest, AnInitOfPJHasNoRendererAndSendsNothing) {
    PrinterDef def = printer_def(56);
    def.init = "PJ"sv;
    EXPECT_EQ(job(def, "LPT1"), 0);
    EXPECT_EQ(prn_error(last), kPrnErrNoRenderer);
    EXPECT_TRUE(lpt1().empty());
}

TEST_F(EngineTest, TheDateFileHoldsWhatThePrinterGets) {
    ASSERT_EQ(job(printer_def(45), "LPT1"), 1);
    const Bytes printer = lpt1();
    ASSERT_EQ(job(printer_def(45), "F0615.DAT"), 1);
    EXPECT_TRUE(read_bytes(path("F0615.DAT")) == printer);
    EXPECT_GT(printer.size(), 100000u);
    // Nothing else is left in the directory.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(work_dir)) files += e.path().filename().string()[0] == '.';
    EXPECT_EQ(files, 0);
}

TEST_F(EngineTest, AnOutputThatCannotBeOpenedGetsNothing) {
    for (const char* name : {"PRN", "LPT4", "COM5", "F1301.DAT", "f0615.dat", "../F0615.DAT", ""}) {
        EXPECT_EQ(job(printer_def(46), name), 0) << name;
        EXPECT_EQ(prn_error(last), kPrnErrOpen) << name;
    }
    const char* missing[3] = {"/nonexistent/lp0", nullptr, nullptr};
    ports_test_set_devices(missing, nullptr);
    EXPECT_EQ(job(printer_def(46), "LPT1"), 0);
    EXPECT_EQ(prn_error(last), kPrnErrOpen);

    // A working directory that is gone: no file can be made there.
    const std::filesystem::path gone = work_dir / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    EXPECT_EQ(job(printer_def(46), "F0615.DAT"), 0);
    EXPECT_EQ(prn_error(last), kPrnErrOpen);
    std::filesystem::current_path(work_dir);
    EXPECT_FALSE(file_exists(path("F0615.DAT")));
}

// A file limit makes a write come up short: the job stops sending there, and
// an earlier date file stays as it was.
TEST_F(EngineTest, AShortWriteStopsTheJob) {
    ASSERT_EQ(job(printer_def(46), "F0101.DAT"), 1);
    const Bytes full = read_bytes(path("F0101.DAT"));
    std::ofstream(path("F0615.DAT")) << "earlier";

    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 5000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int to_lpt = job(printer_def(46), "LPT1");
    const uint16_t lpt_error = prn_error(last);
    const Bytes sent = lpt1();
    const int to_file = job(printer_def(46), "F0615.DAT");
    const uint16_t file_error = prn_error(last);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);

    EXPECT_EQ(to_lpt, 0);
    EXPECT_EQ(lpt_error, kPrnErrShortWrite);
    EXPECT_EQ(sent.size(), 5000u);
    EXPECT_EQ(sent, Bytes(full.begin(), full.begin() + 5000));
    EXPECT_EQ(to_file, 0);
    EXPECT_EQ(file_error, kPrnErrShortWrite);
    EXPECT_EQ(read_bytes(path("F0615.DAT")), bytes_of("earlier"));
}

TEST_F(EngineTest, PortStatusOnlyForParallelPorts) {
    EXPECT_EQ(prn_port_status(last, 3), 0);
    EXPECT_EQ(prn_error(last), kPrnErrPort);
    EXPECT_EQ(prn_port_status(last, -1), 0);
    // A file isn't a printer: it reads as switched off (status 00h).
    EXPECT_EQ(prn_port_status(last, 0), 0x100);
}
