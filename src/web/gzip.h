#pragma once
// gzip compression of an answer's body (zlib), for clients that take it.
#include <string>

// The bytes as one gzip member at zlib's default level; empty when zlib fails.
std::string gzip_bytes(const std::string& bytes);
