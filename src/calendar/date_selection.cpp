// The month menu, the calendar beside the day field, and the day steps the
// arrow keys make in it.
#include "calendar/date_selection.h"

#include <cstdio>
#include <cstring>

#include "pc/calendar.h"
#include "pc/clock.h"
#include "pc/zone.h"
#include "textui/input.h"
#include "textui/menus.h"
#include "textui/screen.h"
#include "textui/windows.h"

namespace {

// Screen layout of the month menu, the calendar and the day window.
constexpr int16_t kMenuRow = 5, kMenuCol = 8;
constexpr int16_t kCalTop = 11, kCalLeft = 48, kCalBottom = 20, kCalRight = 71;
constexpr int16_t kMonthRow = 12, kHeaderRow = 13, kFirstWeekRow = 14, kWeekRows = 6;
constexpr int16_t kGridCol = 49, kFirstCellCol = 50, kCellWidth = 3;
constexpr int16_t kCalWidth = 22;
constexpr int16_t kDayTop = 11, kDayLeft = 12, kDayBottom = 13, kDayRight = 44;
constexpr int16_t kFieldRow = 1, kFieldCol = 28, kFieldWidth = 2;

constexpr int kHighlightAttr = 0x4E;   // yellow on red
constexpr int kDayAttr = 0x70;         // the calendar's own colour
constexpr int kFieldAttr = 0x6F;

const char kMonthTitle[] = "\xB6 Month ? \xC7";
const char kWeekHeader[] = " Su Mo Tu We Th Fr Sa ";
const char kPrompt[] = "Enter the beginning day: ";

// The calendar while entry B shows it.
struct CalendarState {
    int16_t first_weekday;   // of the date's month
    bool open;               // grid and day window on the screen
    Window day_window;
};
CalendarState calendar = {0, false, -1};

int16_t length_of(const CivilDate& date, int month) {
    return static_cast<int16_t>(month_length(date.year, month));
}

// Writes day d's two-character number at its grid cell in attr.
void draw_day(int16_t d, int attr) {
    const int cell = calendar.first_weekday + d - 1;
    char text[8];
    std::snprintf(text, sizeof text, "%2d", d);
    scr_set_cursor(static_cast<int16_t>(kFirstWeekRow + cell / 7),
                   static_cast<int16_t>(kFirstCellCol + kCellWidth * (cell % 7)));
    scr_put_text(text, attr);
}

// Redraws the grid for a new month, or only notes its first weekday while
// the calendar is not shown.
void month_changed(const CivilDate& date) {
    if (calendar.open)
        draw_calendar(date);
    else
        calendar.first_weekday = first_weekday(date.year, date.month);
}

// The day field's arrows: each moves the selected day in the calendar.
struct CalendarSteps : NumberSteps {
    CivilDate& date;
    explicit CalendarSteps(CivilDate& d) : date(d) {}
    void step(int direction) override { move_day(date, direction); }
    int16_t value() const override { return date.day; }
    int16_t max_value() const override { return length_of(date, date.month); }
};

}  // namespace

int16_t first_weekday(int year, int month) {
    return static_cast<int16_t>(weekday(year, month, 1));
}

void draw_calendar(const CivilDate& date) {
    calendar.first_weekday = first_weekday(date.year, date.month);
    char line[kCalWidth + 8];
    text_center(month_names[date.month], line, kCalWidth);
    scr_put_text_at(kMonthRow, kGridCol, line);
    scr_put_text_at(kHeaderRow, kGridCol, kWeekHeader);
    const int length = length_of(date, date.month);
    for (int week = 0; week < kWeekRows; ++week) {
        char* p = line;
        *p++ = ' ';
        for (int wd = 0; wd < 7; ++wd) {
            const int d = week * 7 + wd - calendar.first_weekday + 1;
            if (d >= 1 && d <= length)
                p += std::snprintf(p, 4, "%2d ", d);
            else
                p += std::snprintf(p, 4, "   ");
        }
        scr_put_text_at(static_cast<int16_t>(kFirstWeekRow + week), kGridCol, line);
    }
}

void move_day(CivilDate& date, int direction) {
    if (calendar.open) draw_day(date.day, kDayAttr);
    const int16_t length = length_of(date, date.month);
    switch (direction) {
        case 1:   // up: a week back
            if (date.day > 7) {
                date.day = static_cast<int16_t>(date.day - 7);
            } else if (date.month > 0) {
                --date.month;
                date.day = static_cast<int16_t>(date.day + length_of(date, date.month) - 7);
                month_changed(date);
            } else {
                date.day = 1;
            }
            break;
        case 2:   // right: a day on
            if (date.day < length) {
                ++date.day;
            } else if (date.month < 11) {
                ++date.month;
                date.day = 1;
                month_changed(date);
            } else {
                date.day = 31;
            }
            break;
        case 3:   // down: a week on
            if (date.day + 7 <= length) {
                date.day = static_cast<int16_t>(date.day + 7);
            } else if (date.month == 11) {
                date.day = 31;
            } else {
                date.day = static_cast<int16_t>(date.day + 7 - length);
                ++date.month;
                month_changed(date);
            }
            break;
        case 4:   // left: a day back
            if (date.day > 1) {
                --date.day;
            } else if (date.month == 0) {
                date.day = 1;
            } else {
                --date.month;
                date.day = length_of(date, date.month);
                month_changed(date);
            }
            break;
        default:
            break;
    }
    if (!calendar.open) return;
    draw_day(date.day, kHighlightAttr);
    char text[8];
    std::snprintf(text, sizeof text, "%2d", date.day);
    win_goto(calendar.day_window, kFieldRow, kFieldCol);
    scr_put_text(text, kFieldAttr);
    win_goto(calendar.day_window, kFieldRow, kFieldCol);
}

void set_today(CivilDate& date, const ClockRule& clock) {
    const LocalTime t = clock_local(clock, clock_now());
    date.month = static_cast<int16_t>(t.month);
    date.day = static_cast<int16_t>(t.day);   // the clock's year is ignored
    calendar.first_weekday = first_weekday(date.year, date.month);
}

void run_date_selection(CivilDate& date) {
    const char* items[12];
    for (int i = 0; i < 12; ++i) items[i] = month_names[i];
    const Menu menu = menu_create(kMenuRow, kMenuCol, kMonthTitle, 12, items, 4);
    if (menu < 0) return;
    const int16_t kept_month = date.month;
    const int16_t kept_day = date.day;
    uint8_t under_calendar[(kCalBottom - kCalTop + 1) * (kCalRight - kCalLeft + 1) * 2];

    for (bool first = true;; first = false) {
        const int16_t choice = menu_run(menu, static_cast<int16_t>(first ? date.month + 25 : date.month));
        if (choice < 0) {
            date.month = kept_month;
            date.day = kept_day;
            break;
        }
        date.month = choice;
        scr_save_rect(kCalTop, kCalLeft, kCalBottom, kCalRight, under_calendar);
        const Window grid = win_open_shadowed(kCalTop, kCalLeft, kCalBottom, kCalRight, 1);
        const Window day_window = win_open_shadowed(kDayTop, kDayLeft, kDayBottom, kDayRight, 2);
        int16_t code = 127;
        if (grid >= 0 && day_window >= 0) {
            calendar.open = true;
            calendar.day_window = day_window;
            draw_calendar(date);
            win_print_at(day_window, kFieldRow, 2, kPrompt);
            const int16_t length = length_of(date, date.month);
            if (date.day > length) date.day = length;
            CalendarSteps steps(date);
            code = read_number_in_range(day_window, kFieldRow, kFieldCol, kFieldWidth, &date.day, 1,
                                        length, date.day, &steps);
            calendar.open = false;
            calendar.day_window = -1;
        }
        if (grid >= 0) win_close_shadowed(grid);
        if (day_window >= 0) win_close_shadowed(day_window);
        scr_restore_rect(kCalTop, kCalLeft, kCalBottom, kCalRight, under_calendar);
        if (code != 127) break;
    }
    menu_close(menu);
}
