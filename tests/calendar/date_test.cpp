// Entry B: today's date, the month menu, the calendar and the day steps of
// the arrow keys.
#include "calendar/date_selection.h"

#include <string>

#include "pc/clock.h"
#include "textui/harness.h"
#include "textui/input.h"
#include "textui/reset.h"

namespace {

constexpr int kFieldRow = 12, kFieldCol = 41;   // the day field on the screen
constexpr int kMonthRow = 12, kGridCol = 49;

class DateTest : public TextUiTest {
protected:
    CivilDate date = {1994, 5, 15};
    void SetUp() override {
        TextUiTest::SetUp();
        draw_main_background();
    }
    void set_date(int month, int day) {
        date.month = static_cast<int16_t>(month);
        date.day = static_cast<int16_t>(day);
    }
    void run() {
        run_date_selection(date);
        EXPECT_EQ(headless_script_left(), 0);
        EXPECT_EQ(win_open_count(), 0);
    }
};

// The screen cell of day d in a month whose first day falls on weekday `first`.
struct Cell {
    int row, col;
};
Cell cell_of(int first, int d) {
    const int c = first + d - 1;
    return {14 + c / 7, 50 + 3 * (c % 7)};
}

TEST_F(DateTest, FirstWeekdaysOf1994) {
    const int16_t expected[12] = {6, 2, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    for (int16_t m = 0; m < 12; ++m) EXPECT_EQ(first_weekday(1994, m), expected[m]) << month_names[m];
}

TEST_F(DateTest, SetTodayTakesMonthAndDayOfTheClock) {
    struct Case {
        int64_t utc_seconds;   // noon UTC, so the Eastern date is the same day
        int month, day;
    } cases[] = {
        {1718452800, 5, 15},   // 2024-06-15
        {1709208000, 1, 29},   // 2024-02-29: kept, not clamped to 1994's February
        {1735646400, 11, 31},  // 2024-12-31
    };
    for (const Case& c : cases) {
        clock_set_fixed_now(c.utc_seconds);
        set_today(date, pc_clock_rule(date.year));
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.day, c.day);
    }
    clock_set_fixed_now(-1);
}

TEST_F(DateTest, OpensOnTheMonthWithTheDayHighlighted) {
    set_date(5, 15);
    headless_key(13);
    run();
    const ScreenBytes& s = screen_before_event(1, 0);
    EXPECT_NE(row_text(s, 5, 8, 20).find("\xB6 Month ? \xC7"), std::string::npos) << "month menu title";
    EXPECT_EQ(attr_of(s, 6 + 5, 10), 0x4E) << "June highlighted in the month menu";
    EXPECT_EQ(row_text(s, kMonthRow, kGridCol, 22), "         June         ");
    EXPECT_EQ(row_text(s, 13, kGridCol, 22), " Su Mo Tu We Th Fr Sa ");
    const Cell c15 = cell_of(3, 15);
    EXPECT_EQ(row_text(s, c15.row, c15.col, 2), "15");
    EXPECT_EQ(attr_of(s, c15.row, c15.col), 0x4E);
    const Cell c14 = cell_of(3, 14);
    EXPECT_EQ(attr_of(s, c14.row, c14.col), 0x70);
    EXPECT_EQ(row_text(s, kFieldRow, kFieldCol, 2), "15");
    EXPECT_EQ(attr_of(s, kFieldRow, kFieldCol), 0x6F);
    EXPECT_EQ(row_text(s, kFieldRow, 13 + 2, 25), "Enter the beginning day: ");
    EXPECT_EQ(date.month, 5);
    EXPECT_EQ(date.day, 15);
}

TEST_F(DateTest, JuneGridLaysOutTheWeeks) {
    set_date(5, 1);
    headless_key(13);
    run();
    const ScreenBytes& s = screen_before_event(1, 0);
    // June 1994 begins on a Wednesday and has 30 days: five week rows and a blank sixth.
    EXPECT_EQ(row_text(s, 14, kGridCol, 22), "           1  2  3  4 ");
    EXPECT_EQ(row_text(s, 15, kGridCol, 22), "  5  6  7  8  9 10 11 ");
    EXPECT_EQ(row_text(s, 18, kGridCol, 22), " 26 27 28 29 30       ");
    EXPECT_EQ(row_text(s, 19, kGridCol, 22), std::string(22, ' '));
    EXPECT_EQ(attr_of(s, 18, kGridCol), 0x70);
}

TEST_F(DateTest, ArrowsMoveAcrossMonthEndsAndStopAtTheYearsEnds) {
    struct Case {
        int month, day, scan;
        int to_month, to_day;
    } cases[] = {
        {0, 5, kScanUp, 0, 1},       // up from January 5 stops at January 1
        {11, 31, kScanRight, 11, 31},  // right from December 31 stays
        {0, 28, kScanDown, 1, 4},    // down from January 28 into February
        {2, 3, kScanUp, 1, 24},      // up from March 3 into February
        {0, 31, kScanRight, 1, 1},
        {2, 1, kScanLeft, 1, 28},
        {0, 1, kScanLeft, 0, 1},
        {11, 28, kScanDown, 11, 31},
        {6, 10, kScanDown, 6, 17},
        {6, 10, kScanLeft, 6, 9},
    };
    for (const Case& c : cases) {
        textui_reset();
        set_date(c.month, c.day);
        headless_ext(c.scan);
        headless_key(13);
        run();
        EXPECT_EQ(date.month, c.to_month) << month_names[c.month] << " " << c.day << " scan " << c.scan;
        EXPECT_EQ(date.day, c.to_day) << month_names[c.month] << " " << c.day << " scan " << c.scan;
    }
}

TEST_F(DateTest, DownFromJanuary28RedrawsFebruary) {
    set_date(0, 28);
    headless_ext(kScanDown);
    headless_key(13);
    run();
    const ScreenBytes& s = screen_before_event(2, 1);
    EXPECT_EQ(row_text(s, kMonthRow, kGridCol, 22), "       February       ");
    EXPECT_EQ(row_text(s, 14, kGridCol, 22), "        1  2  3  4  5 ") << "February 1 on a Tuesday";
    EXPECT_EQ(row_text(s, 18, kGridCol, 22), " 27 28                ");
    const Cell c4 = cell_of(2, 4);
    EXPECT_EQ(attr_of(s, c4.row, c4.col), 0x4E);
    const Cell c28 = cell_of(2, 28);
    EXPECT_EQ(attr_of(s, c28.row, c28.col), 0x70) << "the old day is no longer highlighted";
    EXPECT_EQ(row_text(s, kFieldRow, kFieldCol, 2), " 4");
}

TEST_F(DateTest, TypedDayWinsOverTheArrows) {
    set_date(0, 28);
    headless_ext(kScanRight);
    headless_text("12");
    headless_key(13);
    run();
    EXPECT_EQ(date.month, 0);
    EXPECT_EQ(date.day, 12);
}

TEST_F(DateTest, EscapeInTheFieldReturnsToTheMonthMenuAndClampsTheDay) {
    set_date(0, 31);
    headless_key(27);    // day field: back to the month menu
    headless_key('I');   // September
    headless_key(13);
    run();
    const ScreenBytes& s = screen_before_event(3, 2);
    EXPECT_EQ(row_text(s, kMonthRow, kGridCol, 22), "      September       ");
    EXPECT_EQ(row_text(s, kFieldRow, kFieldCol, 2), "30");
    EXPECT_EQ(date.month, 8);
    EXPECT_EQ(date.day, 30);
}

TEST_F(DateTest, EscapeInTheMonthMenuRestoresTheDateTheArrowsMoved) {
    set_date(0, 28);
    const ScreenBytes before = screen_bytes();
    headless_ext(kScanDown);   // February 4
    headless_key(27);          // back to the month menu, on February
    headless_key(27);          // leave
    run_date_selection(date);
    EXPECT_EQ(headless_script_left(), 0);
    EXPECT_EQ(attr_of(screen_before_event(3, 2), 6 + 1, 10), 0x4E) << "month menu back on February";
    EXPECT_EQ(date.month, 0);
    EXPECT_EQ(date.day, 28);
    // Apart from the redrawn status lines the screen is as before.
    const ScreenBytes after = screen_bytes();
    for (int r = 7; r <= 20; ++r) EXPECT_EQ(row_text(after, r, 0, 80), row_text(before, r, 0, 80)) << "row " << r;
}

TEST_F(DateTest, DayOutsideTheMonthIsRefused) {
    set_date(1, 10);
    headless_text("30");
    headless_key(13);
    headless_text("28");
    headless_key(13);
    run();
    EXPECT_NE(row_text(screen_before_event(6, 3), 13, 12, 33).find(" Out of Range, Rekey "), std::string::npos);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 28);
}

// In a leap year February has its 29th, in the grid and in the field, and the
// weekdays follow that year.
TEST_F(DateTest, LeapYearOfTheYearOption) {
    date.year = 2024;
    set_date(1, 10);
    headless_text("29");
    headless_key(13);
    run();
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 29);
    EXPECT_EQ(first_weekday(2024, 1), 4);   // 1 February 2024 was a Thursday
    const ScreenBytes& s = screen_before_event(3, 1);
    const Cell c29 = cell_of(4, 29);
    EXPECT_EQ(row_text(s, c29.row, c29.col, 2), "29");
}

}  // namespace
