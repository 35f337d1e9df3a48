// gen_icon <dir> <size>...: writes the program's icon (src/frontend/sdl/sdl_icon.cpp)
// as <dir>/<size>/quillby.png for each size, for the desktop's icon theme.
// Fails loudly: a bad size or a file that can't be written stops the build.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/sdl/sdl_icon.h"

namespace {

// Exits without unwinding the stack, so the caller's locals are not destroyed; closing or removing
// a temporary file has to come before the call.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "gen_icon: %s\n", what.c_str());
    std::exit(1);
}

// Writes `argb` (size x size) as an RGBA PNG at `path`, through a temporary file.
void write_png(const std::string& path, int size, const std::vector<uint32_t>& argb) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) fail("can't create " + tmp);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so a failure in a later png_ call
    // lands in this branch. A null info is tested first, which keeps png_jmpbuf from being applied
    // to a null png.
    if (!info || setjmp(png_jmpbuf(png))) {
        std::fclose(f);
        std::remove(tmp.c_str());
        fail("can't write " + tmp);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t p = argb[static_cast<size_t>(y) * size + x];
            png_byte* o = &row[static_cast<size_t>(x) * 4];
            // The shifts take 0xAARRGGBB apart into PNG's R, G, B, A order whatever the machine's
            // byte order: 0x80FF4000 becomes FF 40 00 80.
            o[0] = static_cast<png_byte>(p >> 16);
            o[1] = static_cast<png_byte>(p >> 8);
            o[2] = static_cast<png_byte>(p);
            o[3] = static_cast<png_byte>(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a full disk may show up only here.
    if (std::fclose(f) != 0) {
        std::remove(tmp.c_str());
        fail("can't write " + tmp);
    }
    std::error_code ec;
    // Readers of the final name see the new icon only once it is complete.
    std::filesystem::rename(tmp, path, ec);
    if (ec) fail("can't rename " + tmp + " to " + path + ": " + ec.message());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) fail("usage: gen_icon <dir> <size>...");
    // Sizes are handled in turn, so a bad one stops the run after the earlier icons are already
    // written.
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        long size = std::strtol(argv[i], &end, 10);
        // Trailing text as in "48px" leaves *end non-zero; an empty argument parses as 0 and fails
        // the lower limit.
        if (!end || *end || size < 8 || size > 1024) fail(std::string("bad icon size \"") + argv[i] + "\"");
        std::string dir = std::string(argv[1]) + "/" + argv[i];
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) fail("can't create " + dir + ": " + ec.message());
        std::vector<uint32_t> argb(static_cast<size_t>(size * size));
        sdl_icon_draw(static_cast<int>(size), argb.data());
        write_png(dir + "/quillby.png", static_cast<int>(size), argb);
    }
    return 0;
}
