#pragma once
// Pictures of the graphics screen as PNG files (libpng): 4-bit palette images
// in the 16 PC colours. A file is replaced whole or not at all
// (pc/file_replace.h): the picture takes the target's name only once it is
// complete and on the disk.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pc/graphics.h"
#include "picture/encoded_file.h"

// Writes `width` x `height` colour indexes (0..15, row-major) to `path`. False
// with a one-line reason in `error` (if given) when it can't; then no file
// of that name is made or changed.
bool png_write_file(const char* path, const uint8_t* pixels, int width, int height,
                        std::string* error = nullptr);
// The graphics screen of `gc` as it stands: 640 x (gr_max_y(gc) + 1).
bool png_save_screen(const GrContext& gc, const char* path, std::string* error = nullptr);

// Where encoded bytes go: false stops the picture (with the reason in `error`).
using PngBytesWriter = PictureBytesWriter;
// Encodes the picture into `write`, chunk by chunk. False with a reason.
bool png_encode(const uint8_t* pixels, int width, int height, PngBytesWriter write, void* context,
                         std::string* error);
