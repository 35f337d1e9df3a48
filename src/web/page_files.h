#pragma once
// The page's files (src/web/page/), compiled in by generators/gen_page_files.cpp:
// the server reads no file of the disk.
#include <cstddef>

struct PageFile {
    const char* path;           // as requested, e.g. "/index.html"
    const char* content_type;
    const unsigned char* bytes;
    size_t size;
};

extern const PageFile page_files[];
extern const size_t page_file_count;
