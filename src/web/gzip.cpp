/*
 * Compresses the whole input in a single deflate call, into a buffer sized beforehand for the
 * worst case, so no output loop is needed.
 */
#include "web/gzip.h"

#include <zlib.h>

std::string gzip_bytes(const std::string& bytes, int level) {
    z_stream z{};
    // The 16 added to the 15 window bits selects a gzip wrapper instead of zlib's.
    if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return "";
    std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return done == Z_STREAM_END ? out : std::string();
}
