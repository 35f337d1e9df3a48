// The month menu, the calendar beside the day field, and the day steps the
// arrow keys make in it.
#include "calendar/date_selection.h"

#include <cstdio>
#include <cstring>

#include "pc/clock.h"
#include "shell/app_state.h"
#include "shell/entries.h"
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
    int16_t first_weekday;   // of app.month
    bool open;               // grid and day window on the screen
    Window day_window;
};
CalendarState calendar = {0, false, -1};

int16_t month_length(int16_t month) { return month_lengths[month]; }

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
void month_changed() {
    if (calendar.open)
        draw_calendar();
    else
        calendar.first_weekday = first_weekday(app.month);
}

}  // namespace

int16_t first_weekday(int16_t month) {
    static const int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int y = program_year - (month < 2 ? 1 : 0);
    return static_cast<int16_t>((y + y / 4 - y / 100 + y / 400 + kMonthOffset[month] + 1) % 7);
}

void draw_calendar() {
    calendar.first_weekday = first_weekday(app.month);
    char line[kCalWidth + 8];
    text_center(month_names[app.month], line, kCalWidth);
    scr_put_text_at(kMonthRow, kGridCol, line);
    scr_put_text_at(kHeaderRow, kGridCol, kWeekHeader);
    const int length = month_length(app.month);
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

void move_day(int direction) {
    if (calendar.open) draw_day(app.day, kDayAttr);
    const int16_t length = month_length(app.month);
    switch (direction) {
        case 1:   // up: a week back
            if (app.day > 7) {
                app.day = static_cast<int16_t>(app.day - 7);
            } else if (app.month > 0) {
                --app.month;
                app.day = static_cast<int16_t>(app.day + month_length(app.month) - 7);
                month_changed();
            } else {
                app.day = 1;
            }
            break;
        case 2:   // right: a day on
            if (app.day < length) {
                ++app.day;
            } else if (app.month < 11) {
                ++app.month;
                app.day = 1;
                month_changed();
            } else {
                app.day = 31;
            }
            break;
        case 3:   // down: a week on
            if (app.day + 7 <= length) {
                app.day = static_cast<int16_t>(app.day + 7);
            } else if (app.month == 11) {
                app.day = 31;
            } else {
                app.day = static_cast<int16_t>(app.day + 7 - length);
                ++app.month;
                month_changed();
            }
            break;
        case 4:   // left: a day back
            if (app.day > 1) {
                --app.day;
            } else if (app.month == 0) {
                app.day = 1;
            } else {
                --app.month;
                app.day = month_length(app.month);
                month_changed();
            }
            break;
        default:
            break;
    }
    if (!calendar.open) return;
    draw_day(app.day, kHighlightAttr);
    char text[8];
    std::snprintf(text, sizeof text, "%2d", app.day);
    win_goto(calendar.day_window, kFieldRow, kFieldCol);
    scr_put_text(text, kFieldAttr);
    win_goto(calendar.day_window, kFieldRow, kFieldCol);
}

void set_today() {
    const LocalTime t = clock_local(clock_now());
    app.month = static_cast<int16_t>(t.month);
    app.day = static_cast<int16_t>(t.day);
    calendar.first_weekday = first_weekday(app.month);
}

void run_date_selection() {
    const char* items[12];
    for (int i = 0; i < 12; ++i) items[i] = month_names[i];
    const Menu menu = menu_create(kMenuRow, kMenuCol, kMonthTitle, 12, items, 4);
    if (menu < 0) return;
    const int16_t kept_month = app.month;
    const int16_t kept_day = app.day;
    uint8_t under_calendar[(kCalBottom - kCalTop + 1) * (kCalRight - kCalLeft + 1) * 2];

    for (bool first = true;; first = false) {
        const int16_t choice = menu_run(menu, static_cast<int16_t>(first ? app.month + 25 : app.month));
        if (choice < 0) {
            app.month = kept_month;
            app.day = kept_day;
            break;
        }
        app.month = choice;
        scr_save_rect(kCalTop, kCalLeft, kCalBottom, kCalRight, under_calendar);
        const Window grid = win_open_shadowed(kCalTop, kCalLeft, kCalBottom, kCalRight, 1);
        const Window day_window = win_open_shadowed(kDayTop, kDayLeft, kDayBottom, kDayRight, 2);
        int16_t code = 127;
        if (grid >= 0 && day_window >= 0) {
            calendar.open = true;
            calendar.day_window = day_window;
            draw_calendar();
            win_print_at(day_window, kFieldRow, 2, kPrompt);
            const int16_t length = month_length(app.month);
            if (app.day > length) app.day = length;
            code = read_number_in_range(day_window, kFieldRow, kFieldCol, kFieldWidth, &app.day, 1,
                                        length, app.day, true);
            calendar.open = false;
            calendar.day_window = -1;
        }
        if (grid >= 0) win_close_shadowed(grid);
        if (day_window >= 0) win_close_shadowed(day_window);
        scr_restore_rect(kCalTop, kCalLeft, kCalBottom, kCalRight, under_calendar);
        if (code != 127) break;
    }
    menu_close(menu);
    draw_status_lines();
}
