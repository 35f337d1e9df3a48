// PNG output of the framebuffer through libpng, by way of a temporary file.
#include "frontend/headless/headless_png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "pc/graphics.h"
#include "pc/ports.h"
#include "pc/palette.h"

namespace {

struct PngFailure {
    std::jmp_buf jump;
    char message[200];
};

void on_png_error(png_structp png, png_const_charp message) {
    auto* f = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(f->message, sizeof f->message, "%s", message);
    std::longjmp(f->jump, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void no_flush(png_structp) {}

// Encodes the picture into the file `out`, or when that is null appends it to
// `bytes`; false with the reason in `failure`. Only plain data lives across
// the setjmp.
bool encode(FILE* out, std::string* bytes, const uint8_t* pixels, int width, int height, uint8_t* row,
            PngFailure* failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, on_png_error, on_png_warning);
    if (!png) {
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(failure->jump)) {
        if (!info) std::snprintf(failure->message, sizeof failure->message, "out of memory");
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    if (out)
        png_init_io(png, out);
    else
        png_set_write_fn(png, bytes, append_png_bytes, no_flush);
    png_set_compression_level(png, 1);   // twice as fast as the default, the pictures small either way
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {pc_palette_rgb[i][0], pc_palette_rgb[i][1], pc_palette_rgb[i][2]};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; x += 2) {
            uint8_t hi = src[x] & 15, lo = x + 1 < width ? src[x + 1] & 15 : 0;
            row[x / 2] = static_cast<uint8_t>(hi << 4 | lo);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

void set_error(std::string* error, const char* path, const char* reason) {
    if (error) *error = std::string("can't write ") + path + ": " + reason;
}

}  // namespace

bool headless_write_png(const char* path, const uint8_t* pixels, int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        set_error(error, path, "empty picture");
        return false;
    }
    std::string target;
    if (!regular_file_target(path, &target)) {
        set_error(error, path, errno == EISDIR ? "it is a directory" : "it is not a regular file");
        return false;
    }
    std::string tmp = target + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) {
        set_error(error, path, std::strerror(errno));
        return false;
    }
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE* out = fdopen(fd, "wb");
    if (!out) {
        int e = errno;
        close(fd);
        unlink(tmp.c_str());
        set_error(error, path, std::strerror(e));
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width + 1) / 2);
    PngFailure failure{};
    bool ok = encode(out, nullptr, pixels, width, height, row.data(), &failure);
    errno = 0;
    if (std::fflush(out) != 0 || std::ferror(out) || fsync(fileno(out)) != 0) {
        if (ok) std::snprintf(failure.message, sizeof failure.message, "%s", std::strerror(errno ? errno : EIO));
        ok = false;
    }
    if (std::fclose(out) != 0 && ok) {
        std::snprintf(failure.message, sizeof failure.message, "%s", std::strerror(errno));
        ok = false;
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
        std::snprintf(failure.message, sizeof failure.message, "%s", std::strerror(errno));
        ok = false;
    }
    if (!ok) {
        unlink(tmp.c_str());
        set_error(error, path, failure.message);
    }
    return ok;
}

bool headless_save_screen_png(const char* path, std::string* error) {
    return headless_write_png(path, gr_pixels(), gr_max_x() + 1, gr_max_y() + 1, error);
}

bool headless_encode_png(const uint8_t* pixels, int width, int height, std::string& bytes, std::string* error) {
    bytes.clear();
    if (width <= 0 || height <= 0) {
        if (error) *error = "empty picture";
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width + 1) / 2);
    PngFailure failure{};
    if (encode(nullptr, &bytes, pixels, width, height, row.data(), &failure)) return true;
    bytes.clear();
    if (error) *error = failure.message;
    return false;
}

bool headless_screen_png(std::string& bytes, std::string* error) {
    return headless_encode_png(gr_pixels(), gr_max_x() + 1, gr_max_y() + 1, bytes, error);
}
