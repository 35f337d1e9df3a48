#pragma once
// Where the picture encoders put their bytes, and an encoded picture written
// to a file replaced whole (pc/file_replace.h): it takes the file's name only
// once complete and on the disk, and a failure leaves the old file as it was.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Where encoded bytes go: false stops the encoding (with the reason in `error`).
using PictureBytesWriter = bool (*)(void* context, const uint8_t* bytes, size_t count, std::string* error);

// Runs `encode` into the file at `path`. False with "can't write PATH: reason"
// (the system's reason for a failed write, else the encoder's) in `error`.
using PictureEncoding = std::function<bool(PictureBytesWriter write, void* context, std::string* reason)>;
bool write_encoded_file(const char* path, const PictureEncoding& encode, std::string* error);
