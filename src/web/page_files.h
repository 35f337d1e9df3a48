#pragma once
// The page's files (src/web/page/), compiled in by generators/gen_page_files.cpp:
// the server reads no file of the disk.
#include <cstddef>

struct PageFile {
    const char* path;            // as requested, e.g. "/index.html"
    const char* hashed_path;     // "/b/<build>/app.js", a name of this build only; "" for none
    const char* content_type;
    const unsigned char* bytes;
    size_t size;
    const unsigned char* gzip;   // the bytes gzip-compressed; gzip_size 0 for none
    size_t gzip_size;
};

extern const PageFile page_files[];
extern const size_t page_file_count;
extern const char* const page_build;   // the hash of this build's page files
