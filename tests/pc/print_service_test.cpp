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
#include "support/print_service.h"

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
        // The reason is filled exactly when the destination is refused. `why` is fresh for each
        // row, so text left from an earlier refusal can't satisfy this.
        EXPECT_EQ(c.valid, why.empty());
        EXPECT_EQ(print_address_is_ipp(c.text), c.address);
    }
    // The length limit from both sides: 127 characters pass and 128 don't. These calls also leave
    // out the reason, which is optional.
    EXPECT_TRUE(print_destination_valid(std::string(127, 'q')));
    EXPECT_FALSE(print_destination_valid(std::string(128, 'q')));
}

// An empty refusal means that the printer may be sent a job now. The states are IPP's own numbers:
// 3 idle, 4 processing, 5 stopped.
TEST(PrinterState, WhatKeepsAPrinterFromPrintingNow) {
    struct Case {
        PrinterState state;
        const char* refusal;
    };
    // What the rows pin down: reasons ending in -report or -warning don't refuse, and neither does
    // a low supply without a suffix. A jam is named before an open door reported with it. The
    // printer's own message is used only when no known reason explains the stop, as in "stopped
    // (Fuser too hot)".
    const Case cases[] = {
        {{true, 3, {"none"}, "Idle."}, ""},
        {{true, 4, {"media-empty-report"}, ""}, ""},   // a report only
        {{true, 3, {"media-low-warning", "toner-low"}, ""}, ""},
        {{false, 3, {"none"}, ""}, "not accepting jobs"},
        {{true, 5, {"media-empty-error"}, ""}, "out of paper"},
        {{true, 3, {"media-needed"}, ""}, "out of paper"},   // no suffix: an error
        {{true, 5, {"media-jam-error", "door-open"}, ""}, "paper jam"},
        {{true, 5, {"cover-open"}, ""}, "a cover is open"},
        {{true, 5, {"marker-supply-empty-error"}, ""}, "out of ink or toner"},
        {{true, 5, {"offline-report", "paused"}, ""}, "paused"},
        {{true, 5, {"other"}, "Fuser too hot"}, "stopped (Fuser too hot)"},
        {{true, 5, {}, ""}, "stopped"},
        {{true, 4, {"media-jam-error"}, ""}, ""},   // at work on a job: the job waits its turn
    };
    for (const Case& c : cases) EXPECT_EQ(printer_state_refusal(c.state), c.refusal) << c.refusal;
}

TEST(PrintDestination, NoPrintServiceListsNoQueues) {
    // A scheduler address where nothing listens (the printer's port, freed).
    int port = 0;
    {
        IppPrinter gone;
        ASSERT_TRUE(gone.start());
        // The port is read while the printer still runs. The end of this block destroys the
        // printer, which leaves a port number where nothing answers.
        port = gone.port();
    }
    const std::string server = "127.0.0.1:" + std::to_string(port);
    // This setting outlasts the test, so it is put back with nullptr below; otherwise later calls
    // to CUPS would still go to the dead port.
    cupsSetServer(server.c_str());
    EXPECT_TRUE(print_service_destinations(2000).empty());
    cupsSetServer(nullptr);
}

// The fixture doesn't start the printer: each test starts it with the formats it needs. The
// printer outlives the objects local to a test body, so a print service made there goes away
// before the printer behind its queues.
class PrintSendTest : public ::testing::Test {
protected:
    IppPrinter printer;
    // Written by the function that maker() returns, during the send. Read it only after
    // print_send_wait has returned, and expect the defaults if the send ended before a document
    // was asked for.
    PrinterAbilities seen;
    // A maker that records what the printer said and hands over `document`.
    PrintDocumentMaker maker(PrintDocument document, std::string refusal = "") {
        // The document and the refusal are captured by value because the function runs after
        // maker() has returned; `this` is captured as a pointer, so the fixture must outlive the
        // send. A refusal text that isn't empty makes the function return false, which is how a
        // test plays a maker that can't serve the printer.
        return [this, document, refusal](const PrinterAbilities& a, PrintDocument& out, std::string& reason) {
            seen = a;
            out = document;
            reason = refusal;
            return refusal.empty();
        };
    }
    // Runs even when a test stops at a failed ASSERT, so the 1500 ms limit of one test doesn't
    // carry over to the next.
    void TearDown() override { print_service_test_set_timeout_ms(0); }
};

TEST_F(PrintSendTest, APdfPrinterTakesTheDocumentAndSaysWhatItTakes) {
    ASSERT_TRUE(printer.start("application/pdf,image/pwg-raster"));
    const PrintDocument pdf{"application/pdf", "%PDF-1.5\n% a document of the test\n%%EOF\n"};
    const PrintSendState state = print_send_wait(print_send_start(printer.uri(), "the job", maker(pdf)));
    EXPECT_TRUE(state.done);
    EXPECT_TRUE(state.sent);
    EXPECT_EQ(state.message, printer.uri() + ": sent");
    // The sender's "sent" and the file kept by the printer are separate events, so the test waits
    // for the file before it reads the list.
    ASSERT_TRUE(printer.wait_for_documents(1));
    const auto kept = printer.documents();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(file_bytes(kept[0].string()), pdf.bytes);
    EXPECT_EQ(kept[0].extension(), ".pdf");

    // Apple raster stays false because the printer was started with only PDF and PWG raster. These
    // values also show that the abilities reach the maker before it has to choose a format.
    EXPECT_TRUE(seen.pdf);
    EXPECT_TRUE(seen.pwg_raster);
    EXPECT_FALSE(seen.urf);
    EXPECT_EQ(seen.default_dpi, 600);
    EXPECT_EQ(seen.pwg_dpi, (std::vector<int>{300, 600}));
    EXPECT_EQ(seen.pwg_types, (std::vector<std::string>{"black_1", "sgray_8"}));
    // Sizes are in hundredths of a millimetre, 2540 to the inch: 8.5 in gives 21590, 11 in gives
    // 27940, and the 635 margin is a quarter inch.
    EXPECT_EQ(seen.media_width_hmm, 21590);   // US Letter
    EXPECT_EQ(seen.media_length_hmm, 27940);
    EXPECT_EQ(seen.margin_left_hmm, 635);
}

TEST_F(PrintSendTest, APrinterGoneSilentOrUnwillingEndsInOneLine) {
    // Short enough to keep the silent case quick. The message gives whole seconds, so 1500 ms
    // appears as "2 s" in the table below.
    print_service_test_set_timeout_ms(1500);
    const PrintDocument pdf{"application/pdf", "%PDF-1.5\n%%EOF\n"};
    SilentPrinter silent;
    ASSERT_TRUE(silent.listening());
    ASSERT_TRUE(printer.start("application/pdf"));
    std::string gone;
    {
        IppPrinter ended;
        ASSERT_TRUE(ended.start("application/pdf"));
        // The address is kept while the printer itself ends with this block, so the "gone" row
        // points at a port nobody listens on any more.
        gone = ended.uri();
    }
    struct Case {
        const char* name;
        std::string uri;
        std::string refusal;   // the maker's
        std::string reason;
    };
    // The first two rows fail on the connection and leave the maker's refusal empty. The third
    // reaches a working printer and fails in the maker, whose reason must come through word for
    // word after the address.
    const Case cases[] = {
        {"gone", gone, "", "can't be reached (nothing answers there)"},
        {"silent", silent.uri(), "", "no answer in 2 s"},
        {"takes nothing we make", printer.uri(), "takes neither PDF nor PWG or Apple raster",
         "takes neither PDF nor PWG or Apple raster"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto began = std::chrono::steady_clock::now();
        const PrintSendState state = print_send_wait(print_send_start(c.uri, "job", maker(pdf, c.refusal)));
        const auto took = std::chrono::steady_clock::now() - began;
        EXPECT_TRUE(state.done);
        EXPECT_FALSE(state.sent);
        EXPECT_EQ(state.message, c.uri + ": " + c.reason);
        EXPECT_EQ(state.message.find('\n'), std::string::npos);
        // The bound is well above the 1.5 s limit, to leave room for a slow machine, yet it still
        // catches a send that hangs.
        EXPECT_LT(took, std::chrono::seconds(5)) << "the time limit holds";
    }
    // The refusing maker did fill in a document, so this shows that its false return keeps the
    // document from being sent.
    EXPECT_TRUE(printer.documents().empty());
}

TEST_F(PrintSendTest, TheServicesQueuesAreListedAndTakeTheDocument) {
    ASSERT_TRUE(printer.start("application/pdf"));
    TestPrintService service;
    // The third field marks the default queue. The names are given out of order on purpose: a
    // plain byte comparison would put "attic" last, since lower-case letters come after capitals.
    ASSERT_TRUE(service.start({{"Office_Laser", printer.uri(), false},
                               {"Basement", printer.uri(), true},
                               {"attic", printer.uri(), false}}));
    const std::vector<PrintDestination> queues = print_service_destinations(5000);
    ASSERT_EQ(queues.size(), 3u);
    EXPECT_EQ(queues[0].name, "attic") << "sorted without regard to case";
    EXPECT_EQ(queues[1].name, "Basement");
    EXPECT_EQ(queues[2].name, "Office_Laser");
    EXPECT_FALSE(queues[0].is_default);
    EXPECT_TRUE(queues[1].is_default);
    EXPECT_FALSE(queues[2].is_default);

    // Through the service to the printer behind the queue.
    const PrintDocument pdf{"application/pdf", "%PDF-1.5\n% through the print service\n%%EOF\n"};
    const PrintSendState state = print_send_wait(print_send_start("Office_Laser", "queued", maker(pdf)));
    EXPECT_EQ(state.message, "Office_Laser: sent");
    EXPECT_TRUE(seen.pdf) << "the queue takes PDF";
    ASSERT_TRUE(printer.wait_for_documents(1));
    EXPECT_EQ(file_bytes(printer.documents()[0].string()), pdf.bytes);

    // This must come before the daemon is ended: a running service can say that it has no such
    // queue, while a dead one gives only the "can't be reached" line checked next.
    EXPECT_EQ(print_send_wait(print_send_start("No_Such_Queue", "j", maker(pdf))).message,
              "No_Such_Queue: no such printer");
    service.end_daemon();
    EXPECT_EQ(print_send_wait(print_send_start("Office_Laser", "j", maker(pdf))).message,
              "Office_Laser: can't be reached (the print service at 127.0.0.1:" + std::to_string(service.port()) +
                  " doesn't answer)");
}

TEST_F(PrintSendTest, AFormatThePrinterRefusesIsItsOwnReason) {
    ASSERT_TRUE(printer.start("application/pdf"));
    const PrintDocument text{"text/plain", "not a page\n"};
    // The maker hands over text/plain although the printer was started for PDF alone, so the
    // refusal comes from the printer and not from the maker.
    const PrintSendState state = print_send_wait(print_send_start(printer.uri(), "job", maker(text)));
    EXPECT_FALSE(state.sent);
    // rfind with position 0 is a test for a prefix. The words in the brackets are left open, and
    // only the part before them is fixed.
    EXPECT_EQ(state.message.rfind(printer.uri() + ": refused the job (", 0), 0u) << state.message;
}

TEST_F(PrintSendTest, SendsRunSideBySideAndWaitingForAllEndsThem) {
    // Two printers: ippeveprinter may keep a second client waiting while it
    // starts the first one's job.
    IppPrinter other;
    ASSERT_TRUE(printer.start("application/pdf"));
    ASSERT_TRUE(other.start("application/pdf"));
    const PrintDocument pdf{"application/pdf", "%PDF-1.5\n%%EOF\n"};
    // Unlike maker(), this writes nothing into the fixture, because two sends may run it at the
    // same time.
    const PrintDocumentMaker make = [pdf](const PrinterAbilities&, PrintDocument& out, std::string&) {
        out = pdf;
        return true;
    };
    const PrintSendHandle a = print_send_start(printer.uri(), "a", make);
    const PrintSendHandle b = print_send_start(other.uri(), "b", make);
    // Both sends are started before either is waited for. The handles stay usable afterwards:
    // their final states are read below, once no send is running.
    print_send_wait_all();
    EXPECT_EQ(print_sends_running(), 0);
    EXPECT_TRUE(print_send_state(a).sent) << print_send_state(a).message;
    EXPECT_TRUE(print_send_state(b).sent) << print_send_state(b).message;
    EXPECT_TRUE(printer.wait_for_documents(1));
    EXPECT_TRUE(other.wait_for_documents(1));
}

}  // namespace
