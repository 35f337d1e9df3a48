// The print service: destinations as users give them, and documents sent to
// a real IPP printer (ippeveprinter on loopback): what it took, what it said
// it takes, and the one line of a printer that is gone, frozen or unwilling.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "pc/print_service.h"
#include "support/file_bytes.h"
#include "support/ipp_printer.h"

namespace {

TEST(PrintDestination, QueueNamesAndIppAddressesAsTheServiceTakesThem) {
    struct Case {
        const char* text;
        bool valid;
        bool address;
    };
    const Case cases[] = {
        {"Office_Laser", true, false},
        {"HP-LaserJet.2", true, false},
        {"ipp://printer.local/ipp/print", true, true},
        {"ipps://192.0.2.7:8631/ipp/print", true, true},
        {"ipp://[::1]:631/printers/x", true, true},
        {"", false, false},
        {"two words", false, false},
        {"a/b", false, false},
        {"x#1", false, false},
        {"quote'", false, false},
        {"tab\there", false, false},
        {"ipp://", false, false},
        {"ipp:///ipp/print", false, false},
        {"ipp://host/with space", false, false},
        {"http://host/ipp/print", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_EQ(print_destination_valid(c.text, &why), c.valid) << why;
        EXPECT_EQ(c.valid, why.empty());
        EXPECT_EQ(print_address_is_ipp(c.text), c.address);
    }
    EXPECT_TRUE(print_destination_valid(std::string(127, 'q')));
    EXPECT_FALSE(print_destination_valid(std::string(128, 'q')));
}

TEST(PrintDestination, NoPrintServiceListsNoQueues) {
    // A scheduler address where nothing listens (the printer's port, freed).
    int port = 0;
    {
        IppPrinter gone;
        ASSERT_TRUE(gone.start());
        port = gone.port();
    }
    const std::string server = "127.0.0.1:" + std::to_string(port);
    cupsSetServer(server.c_str());
    EXPECT_TRUE(print_service_destinations(2000).empty());
    cupsSetServer(nullptr);
}

class PrintSendTest : public ::testing::Test {
protected:
    IppPrinter printer;
    PrinterAbilities seen;
    // A maker that records what the printer said and hands over `document`.
    PrintDocumentMaker maker(PrintDocument document, std::string refusal = "") {
        return [this, document, refusal](const PrinterAbilities& a, PrintDocument& out, std::string& reason) {
            seen = a;
            out = document;
            reason = refusal;
            return refusal.empty();
        };
    }
    void TearDown() override { print_service_test_set_timeout_ms(0); }
};

TEST_F(PrintSendTest, APdfPrinterTakesTheDocumentAndSaysWhatItTakes) {
    ASSERT_TRUE(printer.start("application/pdf,image/pwg-raster"));
    const PrintDocument pdf{"application/pdf", "%PDF-1.5\n% a document of the test\n%%EOF\n"};
    const PrintSendState state = print_send_wait(print_send_start(printer.uri(), "the job", maker(pdf)));
    EXPECT_TRUE(state.done);
    EXPECT_TRUE(state.sent);
    EXPECT_EQ(state.message, printer.uri() + ": sent");
    ASSERT_TRUE(printer.wait_for_documents(1));
    const auto kept = printer.documents();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(file_bytes(kept[0].string()), pdf.bytes);
    EXPECT_EQ(kept[0].extension(), ".pdf");

    EXPECT_TRUE(seen.pdf);
    EXPECT_TRUE(seen.pwg_raster);
    EXPECT_FALSE(seen.urf);
    EXPECT_EQ(seen.default_dpi, 600);
    EXPECT_EQ(seen.pwg_dpi, (std::vector<int>{300, 600}));
    EXPECT_EQ(seen.pwg_types, (std::vector<std::string>{"black_1", "sgray_8"}));
    EXPECT_EQ(seen.media_width_hmm, 21590);   // US Letter
    EXPECT_EQ(seen.media_length_hmm, 27940);
    EXPECT_EQ(seen.margin_left_hmm, 635);
}

TEST_F(PrintSendTest, APrinterGoneFrozenOrUnwillingEndsInOneLine) {
    print_service_test_set_timeout_ms(1500);
    const PrintDocument pdf{"application/pdf", "%PDF-1.5\n%%EOF\n"};
    struct Case {
        const char* name;
        std::function<void(IppPrinter&)> make_it_so;
        std::string refusal;   // the maker's
        std::string reason;
    };
    const Case cases[] = {
        {"gone", [](IppPrinter& p) { p.stop(); }, "", "can't be reached (nothing answers there)"},
        {"frozen", [](IppPrinter& p) { p.freeze(); }, "", "no answer in 2 s"},
        {"takes nothing we make", [](IppPrinter&) {}, "takes neither PDF nor PWG or Apple raster",
         "takes neither PDF nor PWG or Apple raster"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(printer.start("application/pdf"));
        const std::string uri = printer.uri();
        c.make_it_so(printer);
        const auto began = std::chrono::steady_clock::now();
        const PrintSendHandle send = print_send_start(uri, "job", maker(pdf, c.refusal));
        const PrintSendState state = print_send_wait(send);
        const auto took = std::chrono::steady_clock::now() - began;
        EXPECT_TRUE(state.done);
        EXPECT_FALSE(state.sent);
        EXPECT_EQ(state.message, uri + ": " + c.reason);
        EXPECT_EQ(state.message.find('\n'), std::string::npos);
        EXPECT_LT(took, std::chrono::seconds(5)) << "the time limit holds";
        printer.thaw();
        EXPECT_TRUE(printer.documents().empty());
        printer.stop();
    }
}

TEST_F(PrintSendTest, AFormatThePrinterRefusesIsItsOwnReason) {
    ASSERT_TRUE(printer.start("application/pdf"));
    const PrintDocument text{"text/plain", "not a page\n"};
    const PrintSendState state = print_send_wait(print_send_start(printer.uri(), "job", maker(text)));
    EXPECT_FALSE(state.sent);
    EXPECT_EQ(state.message.rfind(printer.uri() + ": refused the job (", 0), 0u) << state.message;
}

TEST_F(PrintSendTest, SendsRunSideBySideAndWaitingForAllEndsThem) {
    ASSERT_TRUE(printer.start("application/pdf"));
    const PrintDocument pdf{"application/pdf", "%PDF-1.5\n%%EOF\n"};
    const PrintSendHandle a = print_send_start(printer.uri(), "a", maker(pdf));
    const PrintSendHandle b = print_send_start(printer.uri(), "b", maker(pdf));
    print_send_wait_all();
    EXPECT_TRUE(print_send_state(a).sent) << print_send_state(a).message;
    EXPECT_TRUE(print_send_state(b).sent) << print_send_state(b).message;
    EXPECT_TRUE(printer.wait_for_documents(2));
}

}  // namespace
