// PNG output of the framebuffer through libpng, to a file replaced whole or to
// any writer of bytes.
#include "picture/png.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pc/file_replace.h"
#include "picture/encoded_file.h"
#include "pc/graphics.h"
#include "pc/palette.h"

namespace {

struct PngTarget {
    std::jmp_buf jump;
    PngBytesWriter write;
    void* context;
    bool write_failed;
    std::string reason;
};

void on_png_error(png_structp png, png_const_charp message) {
    auto* t = static_cast<PngTarget*>(png_get_error_ptr(png));
    if (!t->write_failed) t->reason = message;
    std::longjmp(t->jump, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

void on_png_write(png_structp png, png_bytep bytes, png_size_t count) {
    auto* t = static_cast<PngTarget*>(png_get_io_ptr(png));
    if (!t->write(t->context, bytes, count, &t->reason)) {
        t->write_failed = true;
        png_error(png, "write failed");
    }
}

void on_png_flush(png_structp) {}

// A row of palette indexes packed two to a byte, high nibble first. Apart
// from encode(), whose setjmp keeps every variable in memory; eight pixels at
// a time in a 64-bit word where the machine is little-endian.
[[gnu::noinline]] void pack_row(const uint8_t* src, int width, uint8_t* row) {
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 8 <= width; x += 8) {
            uint64_t v;
            std::memcpy(&v, src + x, 8);
            v &= 0x0F0F0F0F0F0F0F0Full;
            uint64_t t = ((v << 4) | (v >> 8)) & 0x00FF00FF00FF00FFull;   // bytes 0, 2, 4, 6: two pixels each
            t = (t | t >> 8) & 0x0000FFFF0000FFFFull;
            const auto packed = static_cast<uint32_t>(t | t >> 16);
            std::memcpy(row + x / 2, &packed, 4);
        }
    }
    for (; x + 1 < width; x += 2) row[x / 2] = static_cast<uint8_t>((src[x] & 15) << 4 | (src[x + 1] & 15));
    if (x < width) row[x / 2] = static_cast<uint8_t>((src[x] & 15) << 4);
}

// Encodes the picture; false with the reason in t->reason. Only plain data
// lives across the setjmp.
bool encode(PngTarget* t, const uint8_t* pixels, int width, int height, uint8_t* row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, t, on_png_error, on_png_warning);
    if (!png) {
        t->reason = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(t->jump)) {
        if (!info) t->reason = "out of memory";
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, t, on_png_write, on_png_flush);
    png_set_compression_level(png, 1);   // twice as fast as the default, the pictures small either way
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {pc_palette_rgb[i][0], pc_palette_rgb[i][1], pc_palette_rgb[i][2]};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        pack_row(pixels + static_cast<size_t>(y) * width, width, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool png_encode(const uint8_t* pixels, int width, int height, PngBytesWriter write, void* context,
                         std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "empty picture";
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width + 1) / 2);
    PngTarget target{};
    target.write = write;
    target.context = context;
    const bool ok = encode(&target, pixels, width, height, row.data());
    if (!ok && error) *error = target.reason;
    return ok;
}

bool png_write_file(const char* path, const uint8_t* pixels, int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        const std::string typed = path ? path : "";
        if (error) *error = file_failure_text(typed, {typed, false, "empty picture"});
        return false;
    }
    return write_encoded_file(
        path,
        [&](PictureBytesWriter write, void* context, std::string* reason) {
            return png_encode(pixels, width, height, write, context, reason);
        },
        error);
}

bool png_save_screen(const GrContext& gc, const char* path, std::string* error) {
    return png_write_file(path, gr_pixels(gc), gr_max_x(gc) + 1, gr_max_y(gc) + 1, error);
}
