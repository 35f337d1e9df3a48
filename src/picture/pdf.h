#pragma once
// A page as a one-page PDF document (cairo): each picture an image of its own
// pixels, shown as solid blocks at any size (never smoothed), on a page of the
// paper's size. A file is replaced whole or not at all (pc/file_replace.h).
#include <string>

#include "picture/page.h"

// Encodes `page` into `write`, chunk by chunk; `title` goes into the
// document's information. False with a one-line reason.
bool pdf_encode(const Page& page, const std::string& title, PageBytesWriter write, void* context,
                std::string* error);
// The same into the file at `path`; on failure ("can't write PATH: reason")
// no file of that name is made or changed.
bool pdf_write_file(const Page& page, const std::string& title, const char* path, std::string* error = nullptr);
