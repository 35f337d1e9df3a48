// The status boxes of the main screen and the information screen of entry G.
#include "shell/status.h"

#include <string>

#include "shell/profile.h"
#include "shell/shell_fixture.h"

namespace {

using StatusTest = ShellMenusTest;

// Checks that `text` sits centred on `row` in 0x6F inside a style-2 box.
void expect_box(int row, const std::string& text) {
    const int n = static_cast<int>(text.size());
    const int col = (80 - n) / 2;
    const int right = (n + 80) / 2;
    EXPECT_EQ(raw_text(row, col, n), text) << "row " << row;
    for (int c = col; c < col + n; ++c) EXPECT_EQ(headless_attr(row, c), 0x6F) << "row " << row << " col " << c;
    EXPECT_EQ(headless_char(row - 1, col - 1), 0xD5) << "top-left corner of row " << row;
    EXPECT_EQ(headless_char(row - 1, right), 0xB8) << "top-right corner of row " << row;
    EXPECT_EQ(headless_char(row + 1, col - 1), 0xD4) << "bottom-left corner of row " << row;
    EXPECT_EQ(headless_char(row + 1, right), 0xBE) << "bottom-right corner of row " << row;
    EXPECT_EQ(headless_char(row, col - 1), 0xB3);
    EXPECT_EQ(headless_char(row, right), 0xB3);
    EXPECT_EQ(headless_attr(row - 1, col - 1), 0x1E);
    EXPECT_EQ(headless_char(row, col - 2), ' ') << "cleared outside the box";
    EXPECT_EQ(headless_char(row, 0), 0xBA) << "the screen frame stays";
}

TEST_F(StatusTest, SpecialPlaceBoxesShowNameDateListAndLocation) {
    put_special(0, "Home Pond", 4005, 7710, 5);
    select_special(0);
    app.date.month = 5;
    app.date.day = 15;
    draw_status_lines(app);

    expect_box(2, " \x10 Predictions for Home Pond on June 15, 1994 \x11 ");
    expect_box(5, " 'Special' Places, Pennsylvania ");
    expect_box(22, " Located 40\xF8" "05' N, 77\xF8" "10' W; Time Zone 5 ");

    EXPECT_EQ(raw_text(22, 2, 8), "Version:");
    EXPECT_EQ(headless_attr(22, 2), 0x1E);
    EXPECT_EQ(raw_text(23, 2, 12), "Pennsylvania");
    EXPECT_EQ(headless_attr(23, 2), 0x1F);
    EXPECT_EQ(raw_text(22, 70, 8), "Release:");
    EXPECT_EQ(headless_attr(22, 70), 0x1E);
    EXPECT_EQ(raw_text(23, 72, 3), "'H'");
    EXPECT_EQ(headless_attr(23, 72), 0x1F);
}

TEST_F(StatusTest, LongestStationNameWidensTheFirstBox) {
    const int area = coastal_area("Del., N.J., Penn.");
    ASSERT_GE(area, 0);
    const int p = station(area, "Taylors br, Blackbird Crk");
    ASSERT_GE(p, 0);
    select(place_database.region_count, area, p);
    app.date.month = 8;
    app.date.day = 30;
    draw_status_lines(app);
    expect_box(2, " \x10 Predictions for Taylors br, Blackbird Crk on September 30, 1994 \x11 ");
    expect_box(5, " Del., N.J., Penn., Pennsylvania ");
    expect_box(22, " Located 39\xF8" "24' N, 75\xF8" "36' W; Time Zone 5 ");
}

TEST_F(StatusTest, ShorterTextClearsTheWiderBoxBeforeIt) {
    const int area = coastal_area("Del., N.J., Penn.");
    select(place_database.region_count, area, station(area, "Taylors br, Blackbird Crk"));
    draw_status_lines(app);
    put_special(0, "Pond", 4005, 7710);
    select_special(0);
    draw_status_lines(app);
    const std::string text = " \x10 Predictions for Pond on June 15, 1994 \x11 ";
    expect_box(2, text);
    const int col = (80 - static_cast<int>(text.size())) / 2;
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(raw_text(row, 1, col - 2), std::string(static_cast<size_t>(col - 2), ' ')) << "row " << row;
        EXPECT_EQ(headless_attr(row, 1), 0x1E);
    }
}

TEST_F(StatusTest, StoredSubEntryKeepsItsMarkAfterTheBoxesShowIt) {
    const int area = coastal_area("Delaware River");
    const int p = station(area, ".   Girard Point");
    ASSERT_GE(p, 0);
    select(place_database.region_count, area, p);
    draw_status_lines(app);
    expect_box(2, " \x10 Predictions for Girard Point on June 15, 1994 \x11 ");
    EXPECT_STREQ(app.places.current.name, ".   Girard Point");
    EXPECT_STREQ(place_database.coastal_areas[area].places[p].name, ".   Girard Point");
}

TEST_F(StatusTest, PrinterLineShowsModelAndPort) {
    struct Case {
        int printer;
        const char* port;
        const char* model;   // as the line shows it
    } cases[] = {
        {46, "LPT1", "Epson MX-80"},
        {0, "COM2", "AMT Office Printer"},
        {123, "F0615.DAT", "Toshiba PageLaser 12"},
        {22, "LPT3", "Canon BJ 10-e Bubble Jet"},   // the longest name, whole
    };
    for (const Case& c : cases) {
        app.printer_index = static_cast<int16_t>(c.printer);
        std::strcpy(app.port_name, c.port);
        draw_printer_line(app);
        expect_box(19, std::string(" \x10 Printer output styled for ") + c.model + " \xAF " + c.port + " \x11 ");
    }
}

TEST_F(StatusTest, PrinterLineShowsAQueueOfThePrintService) {
    const struct {
        const char* queue;
        const char* shown;
    } cases[] = {
        {"Office_Laser", "Office_Laser"},
        {"ipp://printer.local:631/ipp/print", "ipp://printer.local:631/ipp/print"},
        {"ipp://a-printer-with-a-long-name.example.org/ipp/print", "ipp://a-printer-with-a-long-name.~"},
    };
    for (const auto& c : cases) {
        app.printer_queue = c.queue;
        draw_printer_line(app);
        expect_box(19, std::string(" \x10 Printer output styled as a page \xAF ") + c.shown + " \x11 ");
    }
}

TEST_F(StatusTest, InformationScreenShowsItsTextAndRestoresTheScreen) {
    draw_status_lines(app);
    draw_printer_line(app);
    const ScreenBytes before = screen_bytes();
    headless_key(' ');
    show_information();

    // A frame over the whole screen inside its own, a paragraph of text in
    // bright white on blue from its first row, a line of blanks after it,
    // and the footer on the frame.
    const ScreenBytes& shown = screen_when_left(1);
    EXPECT_EQ(ch_of(shown, 1, 1), 0xDA) << "single frame from row 1, column 1";
    EXPECT_EQ(ch_of(shown, 23, 78), 0xD9);
    int last = 1;
    std::string text;
    for (int row = 2; row <= 22; ++row) {
        const std::string line = row_text(shown, row, 2, 76);
        if (line == std::string(76, ' ')) break;
        last = row;
        text += line + "\n";
        EXPECT_EQ(attr_of(shown, row, 2), 0x1F) << "row " << row;
        EXPECT_EQ(ch_of(shown, row, 1), 0xB3) << "row " << row << " stays inside the frame";
    }
    EXPECT_EQ(last, 13) << "twelve lines of text";
    EXPECT_NE(row_text(shown, 2, 2, 76).find("Welcome to Quillby"), std::string::npos);
    EXPECT_NE(text.find("READ.ME"), std::string::npos) << "it sends the user to the READ.ME file";
    EXPECT_NE(text.find("'P'"), std::string::npos) << "the chart's keys: P prints";
    EXPECT_NE(text.find("'T'"), std::string::npos) << "and T toggles the tide";
    EXPECT_NE(text.find("Good Luck Fishin' !"), std::string::npos);
    const std::string footer = "<<< Strike a key when ready to proceed >>>";
    EXPECT_EQ(row_text(shown, 23, 1 + (78 - static_cast<int>(footer.size())) / 2, static_cast<int>(footer.size())),
              footer);

    EXPECT_EQ(screen_bytes(), before) << "the main screen comes back exactly";
    EXPECT_EQ(win_open_count(), 0);
}

TEST_F(StatusTest, InformationScreenTakesAClickAsTheKey) {
    int16_t buttons;
    ASSERT_NE(mouse_reset(&buttons), 0);
    mouse_set_handler(0x55, mouse_event_callback);
    const ScreenBytes before = screen_bytes();
    headless_click(0);
    show_information();
    EXPECT_EQ(headless_script_left(), 0);
    EXPECT_EQ(screen_bytes(), before);
}

}  // namespace
