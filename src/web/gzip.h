#pragma once
// gzip compression of an answer's body (zlib), for clients that take it.
#include <string>

// The bytes as one gzip member at zlib's `level` (1..9; -1 its default); empty
// when zlib fails.
std::string gzip_bytes(const std::string& bytes, int level = -1);
