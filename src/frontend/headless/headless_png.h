#pragma once
// Pictures of the graphics screen as PNG files (libpng): 4-bit palette images
// in the 16 PC colours. A file is written whole or not at all: the picture
// goes to a temporary file in the same directory, which is renamed over the
// target only once it is complete.
#include <cstdint>
#include <string>

#include "pc/graphics.h"

// Writes `width` x `height` colour indexes (0..15, row-major) to `path`. False
// with a one-line reason in `error` (if given) when it can't; then no file
// of that name is made or changed.
bool headless_write_png(const char* path, const uint8_t* pixels, int width, int height,
                        std::string* error = nullptr);
// The graphics screen of `gc` as it stands: 640 x (gr_max_y(gc) + 1).
bool headless_save_screen_png(const GrContext& gc, const char* path, std::string* error = nullptr);
