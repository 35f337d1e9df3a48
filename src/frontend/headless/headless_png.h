#pragma once
// Pictures of the graphics screen as PNG files (libpng): 4-bit palette images
// in the 16 PC colours. A file is written whole or not at all: the picture
// goes to a temporary file in the same directory, which is renamed over the
// target only once it is complete.
#include <cstdint>
#include <string>

// Writes `width` x `height` colour indexes (0..15, row-major) to `path`. False
// with a one-line reason in `error` (if given) when it can't; then no file
// of that name is made or changed.
bool headless_write_png(const char* path, const uint8_t* pixels, int width, int height,
                        std::string* error = nullptr);
// The graphics screen as it stands: 640 x (gr_max_y() + 1).
bool headless_save_screen_png(const char* path, std::string* error = nullptr);

// The same picture as a PNG file's bytes in memory (replacing what `bytes`
// held). False with the reason in `error` (if given).
bool headless_encode_png(const uint8_t* pixels, int width, int height, std::string& bytes,
                         std::string* error = nullptr);
// The graphics screen as it stands, as PNG bytes.
bool headless_screen_png(std::string& bytes, std::string* error = nullptr);
