#include "chart/drawing.h"

#include <cstdio>
#include <string>

#include "astro/chart_clock.h"
#include "astro/timecalc.h"
#include "chart/startup.h"
#include "pc/clock.h"
#include "pc/zone.h"
#include "pc/graphics.h"
#include "pc/graphics_text.h"
#include "pc/keyboard.h"
#include "predict/prediction.h"

const char chart_key_prompt[] = "Arrows, Ctrl+Arrows: time  T: tide  P: print  Other: exit";
static_assert(sizeof chart_key_prompt - 1 <= 58, "the prompt is one line of at most 58 characters");

namespace {

// Colours of the chart.
constexpr int kBlack = 0, kBlue = 9, kGreen = 10, kCyan = 11, kRed = 12, kMagenta = 13, kYellow = 14,
              kWhite = 15;

constexpr int kStartWaitMs = 500;
constexpr int kDayLabelBytes = 17;
constexpr int kDescriptorBytes = 23;
constexpr char kLongestSpecies[] = "Spanish Mackerel";

const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool kind0(const ChartSession& s) { return s.screen_kind == ScreenKind::lines200; }

// The style of most chart texts: Small scaled x 1/1, y 3/4 on the 200-line
// screen, the 8x8 font elsewhere.
void standard_style(ChartSession& s) {
    if (kind0(s)) {
        gr_set_user_char_size(s.gc, 1, 1, 3, 4);
        set_text_style(s, kGrSmallFont, kGrHorizontal, 0);
    } else {
        set_text_style(s, kGrDefaultFont, kGrHorizontal, 1);
    }
}

void centre_top(GrContext& gc) { gr_set_text_justify(gc, kGrCenterText, kGrTopText); }

// Truncation toward zero of a pixel position.
int trunc_px(double y) { return static_cast<int>(y); }

// The marks the chart draws while the prediction computes.
struct ChartMarks final : ColumnMarks {
    ChartSession& s;
    GrContext& gc;
    const ChartLayout& row;
    char labels[4][kDayLabelBytes] = {};

    explicit ChartMarks(ChartSession& session) : s(session), gc(session.gc), row(chart_layout(session)) {
        const ChartRequest& rq = s.request;
        std::snprintf(labels[1], sizeof labels[1], "%s", chart_day_label(rq.date, 0, site_clock_rule(rq.site.zone, rq.date.year)).c_str());
        std::snprintf(labels[2], sizeof labels[2], "%s", chart_day_label(rq.date, 1, site_clock_rule(rq.site.zone, rq.date.year)).c_str());
    }

    void blink() override { blink_working(s); }

    bool break_requested() override {
        if (!s.at_keyboard) return false;
        kb_poll();
        return break_pending();
    }

    void on_stage(PredictStage stage, const Prediction& p) override {
        if (stage == PredictStage::events_done) {
            draw_moon_line(s, p.events);
            show_status(s, tide_shown(s) ? "Calculating Oceanographics and Plotting ..." : "Calculating Predictions ...");
            gr_set_color(gc, kYellow);
            gr_line(gc, 1, row.rule_y, s.screen_max_x - 1, row.rule_y);
            gr_text_xy(gc, 58, row.moon_label_y, "MOON");
            gr_text_xy(gc, 582, row.moon_label_y, "MOON");
            gr_set_color(gc, kRed);
            gr_text_xy(gc, 54, row.sun_text_y, "SUN");
            gr_text_xy(gc, 586, row.sun_text_y, "SUN");
            gr_set_write_mode(gc, kGrXorPut);
        } else {
            draw_scale(s, p);
            show_status(s, "Computing and Smoothing Fishing Prediction Curve ...");
        }
    }

    // y of a tide height of `pix` pixels of a 480-line screen.
    int tide_y(int pix) const {
        return pix * s.screen_max_y / 480 + row.tide_zero_y + (kind0(s) ? 5 : 0);
    }

    void on_tide_shade(int column, int pix, bool /*flood*/) override {
        gr_set_color(gc, kBlue);
        gr_line(gc, column, tide_y(pix), column, row.plot_bottom);
    }

    void on_extreme(int column) override {
        gr_set_color(gc, kWhite);
        gr_line(gc, column, row.extreme_tick_top, column, row.rule_y);
    }

    void on_tide_point(int column, int pix) override { gr_put_pixel(gc, column, tide_y(pix), kBlue); }

    void short_tick(int i) { gr_line(gc, i, row.hour_tick_top, i, row.short_tick_bottom); }
    void long_tick(int i) { gr_line(gc, i, row.hour_tick_top, i, row.mark_label_y); }

    void on_hour_mark(int i, int hour, int day_index) override {
        gr_set_write_mode(gc, kGrCopyPut);
        gr_set_color(gc, kYellow);
        switch (hour) {
            case 0:
                if (kind0(s)) {
                    gr_set_user_char_size(gc, 2, 1, 3, 4);
                    set_text_style(s, kGrSmallFont, kGrHorizontal, 0);
                } else {
                    set_text_style(s, kGrSansSerifFont, kGrHorizontal, 1);
                }
                gr_set_text_justify(gc, kGrLeftText, kGrTopText);
                // One row under the status band: the status messages after the
                // pass clear it through status_bottom, the capitals' top row too.
                gr_text_xy(gc, i + 35, row.status_bottom + 1, labels[day_index & 3]);
                if (kind0(s)) gr_set_user_char_size(gc, 1, 1, 3, 4);
                if (i > 50) {
                    gr_set_line_style(gc, kGrSolidLine, 0, kGrThickWidth);
                    gr_line(gc, i, row.midnight_top, i, row.plot_bottom);
                    gr_set_line_style(gc, kGrSolidLine, 0, kGrNormWidth);
                }
                centre_top(gc);
                standard_style(s);
                gr_text_xy(gc, i, row.mark_label_y, "M");
                short_tick(i);
                break;
            case 12:
                gr_text_xy(gc, i, row.mark_label_y, "N");
                short_tick(i);
                break;
            case 4:
            case 16:
                gr_text_xy(gc, i, row.digit_label_y, "4");
                long_tick(i);
                break;
            case 8:
            case 20:
                gr_text_xy(gc, i, row.digit_label_y, "8");
                long_tick(i);
                break;
            default: short_tick(i); break;
        }
        gr_set_write_mode(gc, kGrXorPut);
        centre_top(gc);
        standard_style(s);
    }

    void on_moon_up(int i) override {
        gr_set_color(gc, kYellow);
        gr_line(gc, i, row.moon_bar_top, i, row.moon_bar_bottom);
    }

    // A span that starts or ends on a day the body stays up all day has no
    // rise or set there to label.
    void on_moon_span_closed(int start, int start_day, int i, int day_index) override {
        const bool rose = s.prediction.events[start_day].moon_all_day == AllDay::crosses;
        const bool set = s.prediction.events[day_index].moon_all_day == AllDay::crosses;
        gr_set_color(gc, kBlack);
        gr_set_write_mode(gc, kGrCopyPut);
        if (rose && i > 80) gr_text_xy(gc, start + 22, row.moon_text_y, format_clock_time(s.prediction.events[start_day].moonrise).c_str());
        if (set && start < 560) gr_text_xy(gc, i - 24, row.moon_text_y, format_clock_time(s.prediction.events[day_index].moonset).c_str());
        gr_set_color(gc, kYellow);
        if (rose) gr_text_xy(gc, start - 22, row.moon_text_y, "Rise");
        if (set) gr_text_xy(gc, i + 16, row.moon_text_y, "Set");
        gr_set_write_mode(gc, kGrXorPut);
    }

    void on_sun_up(int i) override {
        gr_set_color(gc, kRed);
        gr_line(gc, i, row.sun_bar_top, i, row.sun_bar_bottom);
    }

    void on_sun_span_closed(int start, int start_day, int i, int day_index) override {
        if (i <= 80) return;
        const DayEvents& rise_day = s.prediction.events[start_day];
        const DayEvents& set_day = s.prediction.events[day_index];
        const bool rose = rise_day.sun_all_day == AllDay::crosses;
        const bool set = set_day.sun_all_day == AllDay::crosses;
        gr_set_color(gc, kBlack);
        gr_set_write_mode(gc, kGrCopyPut);
        if (rose) gr_text_xy(gc, start + 16, row.sun_text_y, format_clock_time(rise_day.sunrise).c_str());
        if (set) gr_text_xy(gc, i - 24, row.sun_text_y, format_clock_time(set_day.sunset).c_str());
        gr_set_color(gc, kRed);
        if (rose) gr_text_xy(gc, start - 26, row.sun_text_y, "Rise");
        if (set) gr_text_xy(gc, i + 16, row.sun_text_y, "Set");
        gr_set_write_mode(gc, kGrXorPut);
    }
};

// The title, the frame, the subtitle and the bottom rule.
void draw_frame(ChartSession& s, const ChartLayout& row) {
    GrContext& gc = s.gc;
    const ChartRequest& rq = s.request;
    char title[96];
    std::snprintf(title, sizeof title, "Chart of %s Predictions { %d }", rq.place_title, rq.date.year);
    gr_set_color(gc, kWhite);
    standard_style(s);
    gr_text_xy(gc, s.screen_max_x / 2, 0, title);
    gr_set_fill_style(gc, kGrEmptyFill, 0);
    gr_set_line_style(gc, kGrSolidLine, 0, kGrNormWidth);
    gr_rectangle(gc, 0, kind0(s) ? 8 : 10, s.screen_max_x, s.screen_max_y);
    set_text_style(s, kGrTriplexFont, kGrHorizontal, row.subtitle_size);
    if (kind0(s)) gr_set_user_char_size(gc, 1, 1, 1, 4);
    gr_text_xy(gc, s.screen_max_x / 2, kind0(s) ? 9 : 16, "Quillby");
    gr_line(gc, 1, row.bottom_rule_y, s.screen_max_x - 1, row.bottom_rule_y);
    standard_style(s);
}

// The smoothed curve; in XOR mode (tide shown) every joint is drawn once.
void draw_activity_curve(ChartSession& s, const Prediction& p, const ChartLayout& row) {
    GrContext& gc = s.gc;
    gr_set_color(gc, kWhite);
    gr_set_write_mode(gc, tide_shown(s) ? kGrXorPut : kGrCopyPut);
    gr_move_to(gc, 1, row.plot_bottom);
    for (int i = 1; i <= s.screen_max_x - 1 && i < kActivityColumns; ++i) {
        const int y = row.plot_bottom - static_cast<int>(p.activity[i]);
        const int kept = gr_get_pixel(gc, i, y);
        gr_line_to(gc, i, y);
        gr_put_pixel(gc, i, y, kept);
    }
}

// The species names best first at the right, each with a leader from its
// level on the "Best" scale.
void draw_species_list(ChartSession& s, const Prediction& p, const ChartLayout& row, float px_per_unit) {
    GrContext& gc = s.gc;
    const int n = p.species_count;
    const int w = gr_text_width(gc, kLongestSpecies);
    const double th = s.text_height_px;
    const double top = row.tide_zero_y + double{px_per_unit} * 100;
    gr_set_text_justify(gc, kGrLeftText, kGrTopText);
    gr_set_write_mode(gc, kGrCopyPut);
    for (int k = 0; k < n; ++k) {
        const int y = trunc_px(top + (1.5 * k + 3.0) * th);
        gr_bar(gc, 550, y, 562, trunc_px(y + 1.5 * th));   // clears the midnight line behind the names
        gr_text_xy(gc, 636 - w, y, p.species[k].name);
    }
    gr_set_color(gc, kCyan);
    for (int k = 0; k < n; ++k) {
        const int q = 2 * (p.species[k].value - 50);
        const int y = trunc_px(q * double{px_per_unit}) + row.tide_zero_y + (kind0(s) ? 5 : 0);
        gr_move_to(gc, 80, y);
        gr_line_rel(gc, 546 - w - 10 * (n - k), 0);
        gr_line_to(gc, 626 - w, trunc_px(top + (1.5 * k + 4.0) * th));
    }
    gr_set_write_mode(gc, kGrXorPut);
}

}  // namespace

std::string chart_day_label(const CivilDate& date, int days_after, const ClockRule& clock) {
    const LocalTime lt = clock_local(clock, chart_day_start_time(date, clock) + 86400LL * days_after);
    char day[16], label[kDayLabelBytes];
    std::snprintf(day, sizeof day, "%s %s %02d", kWeekdays[lt.wday % 7], kMonths[lt.month % 12], lt.day % 100);
    std::snprintf(label, sizeof label, "am %10.10s pm", day);
    return label;
}

std::string moon_line_text(const DayEvents (&rows)[4]) {
    char descriptor[2][kDescriptorBytes] = {};
    for (int r = 1; r <= 2; ++r) {
        const float lit = rows[r].illumination, near = rows[r].closeness;
        const char* phase = lit > rows[r - 1].illumination && lit > rows[r + 1].illumination   ? "FULL and "
                            : lit < rows[r - 1].illumination && lit < rows[r + 1].illumination ? "NEW and "
                                                                                               : "";
        const char* distance = near > rows[r - 1].closeness && near > rows[r + 1].closeness   ? "nearest and "
                               : near < rows[r - 1].closeness && near < rows[r + 1].closeness ? "farthest and "
                                                                                              : "";
        std::snprintf(descriptor[r - 1], kDescriptorBytes, "%s%s", phase, distance);
    }
    char text[128];
    std::snprintf(text, sizeof text, "Moon is %s%2d%% illuminated   \xB3   Moon is %s%2d%% illuminated",
                  descriptor[0], static_cast<int>(rows[1].illumination), descriptor[1],
                  static_cast<int>(rows[2].illumination));
    return text;
}

void draw_moon_line(ChartSession& s, const DayEvents (&rows)[4]) {
    GrContext& gc = s.gc;
    const std::string text = moon_line_text(rows);
    gr_set_color(gc, kMagenta);
    if (kind0(s)) gr_set_user_char_size(gc, 3, 2, 3, 4);
    gr_text_xy(gc, s.screen_max_x / 2, chart_layout(s).moon_line_y, text.c_str());
    if (kind0(s)) gr_set_user_char_size(gc, 1, 1, 3, 4);
}

void draw_scale(ChartSession& s, const Prediction& p) {
    GrContext& gc = s.gc;
    const ChartLayout& row = chart_layout(s);
    const bool tide = tide_shown(s);
    const float r = p.scale_top_ft;
    const float px_per_unit = row.tide_span / r;
    const int kind0_shift = kind0(s) ? 5 : 0;

    gr_set_color(gc, kGreen);
    standard_style(s);
    gr_set_text_justify(gc, kGrLeftText, kGrTopText);
    gr_text_xy(gc, 4, row.axis_title_y, tide ? "Height (ft)" : "Best");
    float v = r, u = r;
    for (int k = 0; k < 8; ++k) {
        const int y = trunc_px(double{v} * px_per_unit + row.tide_zero_y);
        char text[16];
        std::snprintf(text, sizeof text, tide ? "%+2.1f" : "%2.1f", double{tide ? v : u});
        if (!(tide && k == 4)) gr_text_xy(gc, 3, y, text);
        v -= r / 4;
        u -= r / 8;
    }
    if (tide) {
        const int x_m = kind0(s) ? 27 : 8;
        gr_set_color(gc, kCyan);
        const int y0 = row.tide_zero_y + kind0_shift;
        gr_line(gc, 2, y0, s.screen_max_x - 1, y0);
        gr_text_xy(gc, x_m, y0 + 2, "Ocean MSL");
        gr_set_line_style(gc, kGrDashedLine, 0, kGrNormWidth);
        const int y1 = trunc_px(double{p.mean_level_ft} * px_per_unit * s.request.site.tide_height_ratio_percent / 100) +
                       row.tide_zero_y + kind0_shift;
        gr_text_xy(gc, x_m, y1 - 10, "Local MSL");
        gr_line(gc, 2, y1, s.screen_max_x - 1, y1);
        gr_set_line_style(gc, kGrSolidLine, 0, kGrNormWidth);
    }
    if (s.tide_mode == 0 || s.tide_mode == 2) draw_species_list(s, p, row, px_per_unit);
    centre_top(gc);
}

void draw_chart_screen(ChartSession& s) {
    GrContext& gc = s.gc;
    const ChartLayout& row = chart_layout(s);
    gr_set_write_mode(gc, kGrCopyPut);
    centre_top(gc);
    chart_wait_ms(s, kStartWaitMs);
    draw_frame(s, row);
    show_status(s, "Performing Astronomy Calculations ...");
    ChartMarks marks(s);
    if (!predict_chart(s.request.site, s.request.date, chart_geometry(s), s.prediction, &marks, s.skip_astronomy))
        throw ChartBreak{};
    draw_activity_curve(s, s.prediction, row);
    show_status(s, chart_key_prompt);
}
