/*
 * Draws a query's chart on the caller's graphics context and passes the picture on as PNG, as a
 * PDF file or to a printer. draw_query_chart comes first, since the other functions read what `gc`
 * then holds. The PDF and the printer share query_page and differ in its colours. Failures come
 * back as false with a text.
 */
#include "answers/picture.h"

#include "answers/job.h"
#include "chart/chart.h"
#include "pc/message_text.h"
#include "pc/print_service.h"
#include "picture/png.h"
#include "print/engine.h"

bool draw_query_chart(const Query& query, GrContext& gc, Problem& problem, Prediction* prediction) {
    const PlaceRecord target = query_place(query);
    ChartRequest chart = {};
    chart.site = target.site;
    // The query must hold at least one date; later ones are not drawn.
    chart.date = query.dates.front();
    place_title(target, chart.place_title);
    chart.tide_mode = query_geometry(query, target).tide_mode;

    // The line count of the query's screen kind is set before drawing, which works on that
    // context.
    gr_select_adapter_lines(gc, screen_kind_row(query.screen_kind).lines);
    const ChartResult drawn = draw_chart_picture(gc, chart, prediction);
    if (drawn.exit_code == 0) return true;
    // The program's one-line message, without its leading blank and newline.
    const std::string& m = drawn.message;
    // Trims blanks in front and newlines behind. For two blanks and a newline, `first` is 2 and
    // `last` is 1, so the fixed text stands in for an empty message.
    const size_t first = m.find_first_not_of(' '), last = m.find_last_not_of('\n');
    problem = {Field::none, first == std::string::npos || last < first ? "the chart could not be drawn"
                                                                        : m.substr(first, last - first + 1)};
    return false;
}

PagePrint query_page(const Query& query, const GrContext& gc, PageColours colours) {
    char title[32];
    place_title(query_place(query), title);
    return page_print_of(prn_graphics_screen(gc), print_date_line(title, query.dates.front()), colours);
}

bool write_pdf_file(const Query& query, const GrContext& gc, const std::string& path, std::string& message) {
    return page_print_pdf_file(query_page(query, gc, PageColours::screen), path.c_str(), &message);
}

bool send_chart_page(const Query& query, const GrContext& gc, std::string& message) {
    const PagePrint page = query_page(query, gc, PageColours::printed);
    const PrintSendState state = print_send_wait(
        print_send_start(query.print_to, page.title, [&page](const PrinterAbilities& printer, PrintDocument& document,
                                                              std::string& why) {
            return page_print_document(page, printer, document, why);
        }));
    // The name as typed, made safe to echo.
    message = message_escape(query.print_to) + ": " + state.reason;
    return state.sent;
}

bool write_png(const GrContext& gc, OutputSink& sink, Problem& problem) {
    std::string reason;
    // gr_max_x and gr_max_y are the last coordinates, so one is added to get the size: 639 means
    // 640 pixels across.
    if (png_encode(gr_pixels(gc), gr_max_x(gc) + 1, gr_max_y(gc) + 1, sink_write_bytes, &sink, &reason))
        return sink_flush(sink);
    problem = {Field::png, reason};
    return false;
}
