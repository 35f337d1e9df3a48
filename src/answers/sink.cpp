/*
 * Collects output in a string and, for a sink with a descriptor, writes it out on each flush; a
 * failed write is remembered and makes later flushes fail at once.
 */
#include "answers/sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool flush_to_fd(OutputSink& sink) {
    size_t done = 0;
    while (done < sink.text.size()) {
        // write may take only part of the bytes, so each round goes on from done.
        const ssize_t n = write(sink.fd, sink.text.data() + done, sink.text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as an I/O error; otherwise the loop could spin forever.
        if (n <= 0) {
            sink.failed = true;
            sink.error = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    sink.text.clear();
    return true;
}

}  // namespace

OutputSink sink_to_fd(int fd) {
    OutputSink sink{};
    sink.flush = flush_to_fd;
    sink.fd = fd;
    return sink;
}

OutputSink sink_to_string() {
    OutputSink sink{};
    sink.fd = -1;
    return sink;
}

bool sink_flush(OutputSink& sink) {
    if (sink.failed) return false;
    // Without a flush function the text simply stays gathered.
    if (!sink.flush || sink.text.empty()) return true;
    return sink.flush(sink);
}

bool sink_write_bytes(void* context, const uint8_t* bytes, size_t count, std::string* error) {
    OutputSink& sink = *static_cast<OutputSink*>(context);
    sink.text.append(reinterpret_cast<const char*>(bytes), count);
    if (sink_flush(sink)) return true;
    if (error) *error = std::strerror(sink.error);
    return false;
}
