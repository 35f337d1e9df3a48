// The chart as a page: layout, colours, the date line, and the choice of the
// document a printer takes.
#include "print/page_print.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "pc/graphics.h"
#include "pc/graphics_text.h"
#include "pc/palette.h"
#include "picture/pdf.h"
#include "picture/raster.h"

namespace {

constexpr double kChartWidthIn = 8.0;      // as print_chart prints it
constexpr double kHundredthsMmPerInch = 2540.0;
constexpr int kInkColour = 15;
constexpr int kDefaultDpi = 300;
constexpr int kMostDpi = 600;

void set_palette(PagePicture& p, PageColours colours) {
    for (int i = 0; i < 16; ++i) {
        const bool ink = i >= 8;
        const uint8_t printed = ink ? 0 : 255;
        for (int k = 0; k < 3; ++k)
            p.rgb[i][k] = colours == PageColours::screen ? pc_palette_rgb[i][k] : printed;
    }
}

bool has(const std::vector<std::string>& list, const char* name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The resolution to rasterise at: the printer's own where the raster offers
// it, else the finest offered up to 600 dpi, else the coarsest.
int raster_dpi(const std::vector<int>& offered, int printer_dpi) {
    if (offered.empty()) return printer_dpi > 0 ? printer_dpi : kDefaultDpi;
    if (std::find(offered.begin(), offered.end(), printer_dpi) != offered.end()) return printer_dpi;
    int best = 0;
    for (int dpi : offered)
        if (dpi <= kMostDpi) best = std::max(best, dpi);
    return best > 0 ? best : *std::min_element(offered.begin(), offered.end());
}

// The resolutions of an Apple raster printer: "RS300-600" offers 300 and 600.
std::vector<int> urf_dpi(const std::vector<std::string>& keywords) {
    std::vector<int> dpi;
    for (const std::string& k : keywords) {
        if (k.rfind("RS", 0) != 0) continue;
        size_t at = 2;
        while (at < k.size()) {
            const size_t end = k.find('-', at);
            const int value = std::atoi(k.substr(at, end - at).c_str());
            if (value > 0) dpi.push_back(value);
            if (end == std::string::npos) break;
            at = end + 1;
        }
    }
    return dpi;
}

PaperArea paper_of(const PrinterAbilities& printer) {
    if (printer.media_width_hmm <= 0 || printer.media_length_hmm <= 0) return letter_paper();
    const double k = kHundredthsMmPerInch;
    return {printer.media_width_hmm / k,  printer.media_length_hmm / k, printer.margin_left_hmm / k,
            printer.margin_right_hmm / k, printer.margin_top_hmm / k,    printer.margin_bottom_hmm / k};
}

bool append_bytes(void* context, const uint8_t* bytes, size_t count, std::string*) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), count);
    return true;
}

}  // namespace

std::string print_date_line(const char* place, const CivilDate& date) {
    char text[128];
    std::snprintf(text, sizeof text, "Predictions for %s on %s %d, %d", place,
                  month_names[date.month >= 0 && date.month < 12 ? date.month : 0], date.day, date.year);
    return text;
}

PagePrint page_print_of(const PrnScreen& screen, const std::string& date_line, PageColours colours) {
    PagePrint p;
    p.width = screen.width;
    p.lines = screen.height;
    p.screen.resize(static_cast<size_t>(p.width) * p.lines);
    for (int y = 0; y < p.lines; ++y)
        std::memcpy(p.screen.data() + static_cast<size_t>(y) * p.width, screen.pixels + static_cast<size_t>(y) * screen.stride,
                    static_cast<size_t>(p.width));
    p.title = date_line;
    p.colours = colours;
    // The line in the 8x8 font, centred, drawn on a screen of its own.
    const std::unique_ptr<GrContext> gc = std::make_unique<GrContext>();
    gr_select_adapter_lines(*gc, kGrMaxHeightPx);
    gr_install_driver(*gc, kGrEgaVga);
    gr_init(*gc, kGrDetect, 0, "");
    gr_clear(*gc);
    gr_set_text_style(*gc, kGrDefaultFont, 0, 1);
    gr_set_text_justify(*gc, kGrCenterText, kGrTopText);
    gr_set_color(*gc, kInkColour);
    gr_text_xy(*gc, kGrWidthPx / 2, 0, date_line.c_str());
    const uint8_t* line = gr_pixels(*gc);
    p.date_line.assign(line, line + static_cast<size_t>(kGrWidthPx) * kDateLineRows);
    gr_close(*gc);
    return p;
}

PaperArea letter_paper() { return {8.5, 11.0, 0.25, 0.25, 0.25, 0.25}; }

Page page_layout(const PagePrint& print, const PaperArea& paper) {
    Page page{paper.width_in, paper.height_in, {}};
    const double room_w = paper.width_in - paper.left_in - paper.right_in;
    const double room_h = paper.height_in - paper.top_in - paper.bottom_in;
    // The chart is 4 wide to 3 high whatever its lines; the date line and the
    // space above it are each 8 of the chart's 640 columns high.
    const double line_share = 2.0 * kDateLineRows / kGrWidthPx;
    const double width = std::max(0.0, std::min({kChartWidthIn, room_w, room_h / (0.75 + line_share)}));
    const double chart_h = width * 0.75, line_h = width * kDateLineRows / kGrWidthPx;
    const double block_h = chart_h + 2 * line_h;
    const double left = paper.left_in + (room_w - width) / 2;
    const double top = paper.top_in + (room_h - block_h) / 2;

    PagePicture chart{print.screen.data(), print.width, print.lines, print.width, {}, left, top, width, chart_h};
    set_palette(chart, print.colours);
    PagePicture line{print.date_line.data(), kGrWidthPx, kDateLineRows, kGrWidthPx, {}, left, top + chart_h + line_h,
                     width, line_h};
    set_palette(line, PageColours::printed);   // black on the paper
    page.pictures = {chart, line};
    return page;
}

bool page_print_document(const PagePrint& print, const PrinterAbilities& printer, PrintDocument& document,
                         std::string& reason) {
    const Page page = page_layout(print, paper_of(printer));
    document.bytes.clear();
    std::string why;
    if (printer.pdf) {
        document.format = "application/pdf";
        if (pdf_encode(page, print.title, append_bytes, &document.bytes, &why)) return true;
        reason = "can't make the PDF: " + why;
        return false;
    }
    RasterSettings settings{};
    const bool screen = print.colours == PageColours::screen;
    if (printer.pwg_raster) {
        settings.format = RasterFormat::pwg;
        const auto& types = printer.pwg_types;
        settings.colours = !screen && has(types, "black_1") ? RasterColours::black_1
                           : has(types, "sgray_8") || !has(types, "srgb_8") ? RasterColours::sgray_8
                                                                            : RasterColours::srgb_8;
        if (screen && printer.colour && has(types, "srgb_8")) settings.colours = RasterColours::srgb_8;
        settings.dpi = raster_dpi(printer.pwg_dpi, printer.default_dpi);
    } else if (printer.urf) {
        settings.format = RasterFormat::urf;
        const bool grey = has(printer.urf_keywords, "W8") || !has(printer.urf_keywords, "SRGB24");
        settings.colours = grey && !(screen && printer.colour) ? RasterColours::sgray_8 : RasterColours::srgb_8;
        settings.dpi = raster_dpi(urf_dpi(printer.urf_keywords), printer.default_dpi);
    } else {
        reason = "takes neither PDF nor PWG or Apple raster";
        return false;
    }
    document.format = raster_mime_type(settings.format);
    if (raster_encode(page, settings, append_bytes, &document.bytes, &why)) return true;
    reason = "can't make the raster page: " + why;
    return false;
}

bool page_print_pdf_file(const PagePrint& print, const char* path, std::string* error) {
    return pdf_write_file(page_layout(print, letter_paper()), print.title, path, error);
}
