#pragma once
// The chart printed as a page of today's printers: the screen centred on the
// paper, 8.00 inches wide at most as the printer models print it, with the
// date line below in the PC's 8x8 font, as PDF or as the raster a printer
// takes. The same page as a PDF file (US Letter) for the batch tool.
#include <cstdint>
#include <string>
#include <vector>

#include "pc/calendar.h"
#include "pc/print_service.h"
#include "picture/page.h"
#include "print/job.h"

// How the page's colours print.
enum class PageColours {
    printed,   // as the printer models print: colours 0..7 paper, 8..15 black ink
    screen,    // as the screen shows them (the PDF file)
};

// What a page prints, held by value: a send runs on a thread of its own.
struct PagePrint {
    std::vector<uint8_t> screen;      // colour indexes, width x lines
    int width = 0, lines = 0;
    std::vector<uint8_t> date_line;   // width x kDateLineRows: the date line, colour 15 on 0
    std::string title;                // the date line's text: the job's and the document's name
    PageColours colours = PageColours::printed;
};
constexpr int kDateLineRows = 8;

// "Predictions for PLACE on MONTH DAY, YEAR", the main screen's words.
std::string print_date_line(const char* place, const CivilDate& date);
// The page of `screen` (copied) with `date_line` under it.
PagePrint page_print_of(const PrnScreen& screen, const std::string& date_line, PageColours colours);

// Paper and its printable area, inches.
struct PaperArea {
    double width_in, height_in;
    double left_in, right_in, top_in, bottom_in;   // margins
};
// US Letter with quarter-inch margins.
PaperArea letter_paper();
// The page laid out on `paper`: the chart 8.00 inches wide or what the
// margins leave (its 4:3 shape kept), the date line one line of the chart's
// 8x8 text below it, the two centred on the paper. Points into `print`.
Page page_layout(const PagePrint& print, const PaperArea& paper);

// The document for a printer: PDF where it takes PDF, else PWG or Apple
// raster at its resolution (black dots where it takes them, else grey), on
// its default paper. False with the reason when it takes none of these.
bool page_print_document(const PagePrint& print, const PrinterAbilities& printer, PrintDocument& document,
                         std::string& reason);
// The page as a PDF file on US Letter; "can't write PATH: reason" on failure.
bool page_print_pdf_file(const PagePrint& print, const char* path, std::string* error = nullptr);
