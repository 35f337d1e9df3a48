// Choosing the printer model and the output: the model pages, the port menu,
// and the status check before a print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/headless/headless.h"
#include "pc/ports.h"
#include "pc/print_service.h"
#include "print/printer_names.h"
#include "print/printer_selection.h"
#include "textui/harness.h"
#include "textui/menus.h"
#include "textui/screen.h"

namespace {

class SelectionTest : public TextUiTest {
protected:
    PrinterChoice choice{46, "LPT1"};

    void SetUp() override {
        TextUiTest::SetUp();
        menu_set_colors(0x70, 0x6E, 0x4E);
        scr_set_attr(0x1E);
        scr_clear(0x1E);
        scr_frame(0, 0, 24, 79, 3);
    }
    bool unchanged() const { return choice.printer_index == 46 && std::strcmp(choice.port_name, "LPT1") == 0; }
};

// The entry line of a page: " A. " and the name.
std::string entry_text(const ScreenBytes& s, int row, int col, int model) {
    return chars_of(s, row, col, 4 + static_cast<int>(std::strlen(printer_name(model))));
}
std::string entry_line(char letter, int model) { return std::string(" ") + letter + ". " + printer_name(model); }

}  // namespace

TEST_F(SelectionTest, RightOpensTheNextPageAndLeftComesBack) {
    headless_ext(kScanDown);
    headless_ext(kScanDown);
    headless_ext(kScanRight);
    headless_ext(kScanLeft);
    headless_key(kKeyEscape);
    EXPECT_FALSE(run_printer_selection(choice, 5, 15));
    EXPECT_TRUE(unchanged());

    const ScreenBytes& page1 = screen_when_left(2);   // waiting for Left
    EXPECT_EQ(ch_of(page1, 0, 9), 0xDA);              // page 1's corner, 9 columns in
    EXPECT_EQ(entry_text(page1, 1, 10, 22), entry_line('A', 22));
    EXPECT_EQ(entry_text(page1, 22, 10, 43), entry_line('V', 43));
    EXPECT_EQ(attr_of(page1, 1, 11), 0x4E);           // highlight starts on A
    EXPECT_EQ(attr_of(page1, 3, 5), 0x70);            // page 0's entry C no longer highlighted
    EXPECT_EQ(chars_of(page1, 23, 22, 4), "More");
    EXPECT_EQ(ch_of(page1, 23, 20), 27);             // page arrows, both leading somewhere
    EXPECT_EQ(attr_of(page1, 23, 20), 0xEE);
    EXPECT_EQ(attr_of(page1, 23, 27), 0xEE);

    const ScreenBytes& back = screen_when_left(1);    // waiting for Escape
    size_t longest = 0;
    for (int m = 0; m < 22; ++m) longest = std::max(longest, std::strlen(printer_name(m)));
    const int right = static_cast<int>(longest) + 5 + 1;   // page 0's right frame column
    EXPECT_NE(ch_of(page1, 23, right), 0xD9);
    EXPECT_EQ(ch_of(back, 23, right), 0xD9);          // page 0's corner shows again
    EXPECT_EQ(entry_text(back, 3, 1, 2), entry_line('C', 2));
    EXPECT_EQ(attr_of(back, 3, 2), 0x4E);             // still on C
    EXPECT_EQ(attr_of(back, 1, 2), 0x70);
}

TEST_F(SelectionTest, TheLastModelPageHas14ModelsAndRightOpensThePrintService) {
    const std::vector<PrintDestination> none;
    print_service_test_set_destinations(&none);
    for (int i = 0; i < 5; ++i) headless_ext(kScanRight);
    headless_ext(kScanRight);   // to the print service's page
    headless_ext(kScanRight);   // which is the last
    headless_ext(kScanLeft);
    headless_key(kKeyEscape);
    EXPECT_FALSE(run_printer_selection(choice, 5, 15));
    print_service_test_set_destinations(nullptr);
    EXPECT_TRUE(unchanged());
    const ScreenBytes& models = screen_when_left(4);   // page 5, before the print service's
    EXPECT_EQ(ch_of(models, 0, 45), 0xDA);
    EXPECT_EQ(entry_text(models, 1, 46, 110), entry_line('A', 110));
    EXPECT_EQ(entry_text(models, 14, 46, 123), entry_line('N', 123));
    EXPECT_EQ(ch_of(models, 15, 45), 0xC0);   // bottom frame under the 14th entry
    EXPECT_EQ(ch_of(models, 15, 56), 27);
    EXPECT_EQ(attr_of(models, 15, 56), 0xEE);   // Left leads somewhere
    EXPECT_EQ(ch_of(models, 15, 63), 26);
    EXPECT_EQ(attr_of(models, 15, 63), 0xEE);   // and Right too
    EXPECT_EQ(attr_of(models, 1, 47), 0x4E);
    for (int left : {3, 2}) {
        SCOPED_TRACE(left);
        const ScreenBytes& service = screen_when_left(left);   // Right there stays
        EXPECT_EQ(ch_of(service, 0, 49), 0xDA) << "as far right as the screen lets it";
        EXPECT_EQ(chars_of(service, 1, 50, 28), std::string(" A. ") + kAddressEntry);
        EXPECT_EQ(ch_of(service, 2, 49), 0xC0);
        EXPECT_EQ(attr_of(service, 2, 60), 0xEE);   // Left leads back
        EXPECT_EQ(attr_of(service, 2, 67), 0x6F);   // Right nowhere
    }
    EXPECT_EQ(entry_text(screen_when_left(1), 14, 46, 123), entry_line('N', 123)) << "back on page 5";
}

TEST_F(SelectionTest, ThePrintServicesQueuesFollowTheModelsAndOneIsChosen) {
    const std::vector<PrintDestination> queues = {
        {"Basement", false}, {"Office_Laser", true}, {"A_very_long_queue_name_of_a_printer", false}};
    print_service_test_set_destinations(&queues);
    EXPECT_EQ(service_entries(queues), (std::vector<std::string>{"Basement", "Office_Laser (default)",
                                                                 "A_very_long_queue_name_~", kAddressEntry}));
    for (int i = 0; i < 6; ++i) headless_ext(kScanRight);
    headless_ext(kScanDown);
    headless_key(kKeyEnter);
    EXPECT_TRUE(run_printer_selection(choice, 5, 15));
    print_service_test_set_destinations(nullptr);
    EXPECT_EQ(choice.queue, "Office_Laser");
    EXPECT_EQ(choice.printer_index, 46) << "the model and port stay for a later choice of a model";
    EXPECT_STREQ(choice.port_name, "LPT1");
    const ScreenBytes& page = screen_when_left(1);
    EXPECT_EQ(chars_of(page, 2, 50, 26), " B. Office_Laser (default)");
    EXPECT_EQ(chars_of(page, 3, 50, 28), " C. A_very_long_queue_name_~");
    EXPECT_EQ(attr_of(page, 2, 51), 0x4E);

    // Choosing a model and a port afterwards clears the queue.
    headless_key(kKeyEnter);
    headless_key(kKeyEnter);
    EXPECT_TRUE(run_printer_selection(choice, 5, 15));
    EXPECT_EQ(choice.queue, "");
    EXPECT_EQ(choice.printer_index, 0);
}

TEST_F(SelectionTest, AnIppAddressIsAskedForAndCheckedAndEscapeKeepsTheChoice) {
    const std::vector<PrintDestination> none;
    print_service_test_set_destinations(&none);
    auto to_address_entry = [] {
        for (int i = 0; i < 6; ++i) headless_ext(kScanRight);
        headless_key(kKeyEnter);
    };
    to_address_entry();
    headless_text("http://printer/x");
    headless_key(kKeyEnter);
    headless_text("ipp://printer.local:631/ipp/print");
    headless_key(kKeyEnter);
    EXPECT_TRUE(run_printer_selection(choice, 5, 15));
    EXPECT_EQ(choice.queue, "ipp://printer.local:631/ipp/print");
    const ScreenBytes& refused = screen_when_left(34);   // the first key of the second address
    EXPECT_NE(chars_of(refused, 13, 2, 76).find("not an IPP address"), std::string::npos);

    // Escape at the address and then on the page: nothing changes.
    to_address_entry();
    headless_key(kKeyEscape);
    headless_key(kKeyEscape);
    EXPECT_FALSE(run_printer_selection(choice, 5, 15));
    print_service_test_set_destinations(nullptr);
    EXPECT_EQ(choice.queue, "ipp://printer.local:631/ipp/print");
    EXPECT_NE(chars_of(screen_when_left(2), 11, 3, 40).find("ipp://printer.local:631/ipp/print"), std::string::npos)
        << "the chosen address is offered again";
}

TEST_F(SelectionTest, ManyQueuesFillMorePages) {
    std::vector<PrintDestination> queues;
    for (int i = 0; i < 30; ++i) queues.push_back({"Queue_" + std::to_string(10 + i), i == 29});
    print_service_test_set_destinations(&queues);
    for (int i = 0; i < 7; ++i) headless_ext(kScanRight);
    headless_ext(kScanDown);
    headless_key(kKeyEnter);
    EXPECT_TRUE(run_printer_selection(choice, 5, 15));
    print_service_test_set_destinations(nullptr);
    EXPECT_EQ(choice.queue, "Queue_33");   // the second page starts at the 23rd queue
    const ScreenBytes& second = screen_when_left(2);
    EXPECT_EQ(chars_of(second, 1, 50, 12), " A. Queue_32");
    EXPECT_EQ(chars_of(second, 8, 50, 22), " H. Queue_39 (default)");
    EXPECT_EQ(chars_of(second, 9, 50, 28), std::string(" I. ") + kAddressEntry);
}

TEST_F(SelectionTest, EscapeInThePortMenuGoesBackAndTheDateFileIsChosen) {
    headless_key(kKeyEnter);     // model 0
    headless_key(kKeyEscape);    // port menu: back to the page
    headless_ext(kScanDown);
    headless_key(kKeyEnter);     // model 1
    headless_key('j');           // the date file
    EXPECT_TRUE(run_printer_selection(choice, 0, 5));
    EXPECT_EQ(choice.printer_index, 1);
    EXPECT_STREQ(choice.port_name, "F0105.DAT");

    const ScreenBytes& ports = screen_when_left(4);   // the port menu, waiting for Escape
    EXPECT_NE(chars_of(ports, 4, 23, 30).find("\xB4" "Connect to\xC3"), std::string::npos);
    EXPECT_EQ(chars_of(ports, 5, 24, 8), " A. LPT1");
    EXPECT_EQ(ch_of(ports, 8, 25), 0xC4);             // separator
    EXPECT_EQ(chars_of(ports, 9, 24, 8), " E. COM1");
    EXPECT_EQ(chars_of(ports, 14, 24, 13), " J. F0105.DAT");
    EXPECT_NE(chars_of(ports, 15, 23, 30).find("\xB4" "ESC Aborts\xC3"), std::string::npos);
    const ScreenBytes& page = screen_when_left(3);    // back on the page
    EXPECT_EQ(ch_of(page, 4, 23), ch_of(screen_when_left(5), 4, 23));
}

TEST_F(SelectionTest, StatusDecisions) {
    struct Case {
        uint8_t status;
        const char* message;
    };
    const char* off = "Printer is off or not connected to designated port.";
    const Case cases[] = {
        {0x90, nullptr}, {0x96, nullptr},                 // ready; bits 1 and 2 don't count
        {0x00, off},     {0x10, off},                     // neither time-out nor I/O error
        {0x88, off},     {0x99, off},                     // not busy
        {0x08, "Printer is not on line."},   {0x01, "Printer is not on line."},
        {0x29, "Printer is out of paper or warming up."},
        {0x49, "I/O ERROR"}, {0x58, "I/O ERROR"},
    };
    for (const Case& c : cases) {
        const char* got = printer_status_text(c.status);
        if (c.message)
            EXPECT_STREQ(got, c.message) << std::hex << int(c.status);
        else
            EXPECT_EQ(got, nullptr) << std::hex << int(c.status);
    }
}

TEST_F(SelectionTest, OnlyParallelPortsAreChecked) {
    const char* missing[3] = {"/nonexistent/lp0", "/nonexistent/lp1", "/nonexistent/lp2"};
    ports_test_set_devices(missing, nullptr);
    EXPECT_STREQ(printer_status_message("LPT1"), "Printer is off or not connected to designated port.");
    EXPECT_STREQ(printer_status_message("LPT3"), "Printer is off or not connected to designated port.");
    for (const char* name : {"COM2", "F0105.DAT", "LPT4", "LPT", ""}) EXPECT_EQ(printer_status_message(name), nullptr) << name;
    ports_test_set_devices(nullptr, nullptr);
}
