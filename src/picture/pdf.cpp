// PDF output of a page through cairo's PDF surface.
#include "picture/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>
#include <memory>

#include "picture/encoded_file.h"

namespace {

constexpr double kPointsPerInch = 72.0;

// Links cairo's stream callback to the caller's writer and keeps the writer's own reason, which a
// cairo status code can't carry.
struct PdfTarget {
    PageBytesWriter write;
    void* context;
    bool failed;
    std::string reason;
};

cairo_status_t on_cairo_write(void* closure, const unsigned char* data, unsigned int length) {
    auto* t = static_cast<PdfTarget*>(closure);
    // Once a chunk is refused, later ones are turned away too, so the writer never gets bytes that
    // follow a gap.
    if (t->failed) return CAIRO_STATUS_WRITE_ERROR;
    if (!t->write(t->context, data, length, &t->reason)) {
        t->failed = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

// The picture's pixels in their print colours as a cairo image.
Surface picture_image(const PagePicture& p) {
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height));
    // The failed surface goes back as it is; paint_page checks its status and takes the reason
    // from it.
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return image;
    // Cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards, or
    // it may use stale contents.
    cairo_surface_flush(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < p.height; ++y) {
        // Rows are stepped by cairo's own stride, which may differ from the picture's.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        const uint8_t* src = p.pixels + static_cast<size_t>(y) * p.stride;
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* c = p.rgb[src[x] & 15];
            // RGB24 is a 32-bit word in native byte order with the top byte unused: AAh, 55h, 00h
            // becomes 00AA5500h.
            row[x] = uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
        }
    }
    cairo_surface_mark_dirty(image.get());
    return image;
}

// Paints the page on `cr`; false with the reason.
bool paint_page(cairo_t* cr, const Page& page, std::string& reason) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const PagePicture& p : page.pictures) {
        if (p.width <= 0 || p.height <= 0) continue;
        Surface image = picture_image(p);
        if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
            reason = cairo_status_to_string(cairo_surface_status(image.get()));
            return false;
        }
        // Save and restore keep one picture's translation and scale from adding to the next one's.
        cairo_save(cr);
        cairo_translate(cr, p.left_in * kPointsPerInch, p.top_in * kPointsPerInch);
        // After this one user unit is one image pixel: 640 pixels across 8 inches are 576 / 640 =
        // 0.9 points each. The translation comes first so that it is still measured in points.
        cairo_scale(cr, p.width_in * kPointsPerInch / p.width, p.height_in * kPointsPerInch / p.height);
        // The source pattern holds its own reference to the image, so `image` may go out of scope
        // at the end of the pass.
        cairo_set_source_surface(cr, image.get(), 0, 0);
        // Solid blocks: the image is marked not to be smoothed.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_show_page(cr);
    // A cairo context keeps its first error and ignores drawing after it, so this one check covers
    // all the calls above.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        reason = cairo_status_to_string(cairo_status(cr));
        return false;
    }
    return true;
}

}  // namespace

bool pdf_encode(const Page& page, const std::string& title, PageBytesWriter write, void* context,
                std::string* error) {
    if (page.width_in <= 0 || page.height_in <= 0) {
        if (error) *error = "empty page";
        return false;
    }
    PdfTarget target{write, context, false, ""};
    // Cairo keeps the address of `target` and may write until the surface is finished, so `target`
    // is declared first and outlives it.
    Surface surface(cairo_pdf_surface_create_for_stream(on_cairo_write, &target, page.width_in * kPointsPerInch,
                                                        page.height_in * kPointsPerInch));
    std::string reason;
    bool ok = cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
    if (!ok) reason = cairo_status_to_string(cairo_surface_status(surface.get()));
    if (ok) {
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Quillby");
        Context cr(cairo_create(surface.get()));
        ok = paint_page(cr.get(), page, reason);
    }
    // Finishing pushes out what cairo still holds through on_cairo_write, so the surface status
    // and target.failed are final only after this call.
    cairo_surface_finish(surface.get());
    if (ok && cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        ok = false;
        reason = cairo_status_to_string(cairo_surface_status(surface.get()));
    }
    // Checked last so that the writer's reason replaces cairo's general message about a failed
    // write.
    if (target.failed) {
        ok = false;
        reason = target.reason.empty() ? "write failed" : target.reason;
    }
    if (!ok && error) *error = reason;
    return ok;
}

bool pdf_write_file(const Page& page, const std::string& title, const char* path, std::string* error) {
    return write_encoded_file(
        path,
        [&](PictureBytesWriter write, void* context, std::string* reason) {
            return pdf_encode(page, title, write, context, reason);
        },
        error);
}
