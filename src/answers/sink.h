#pragma once
// Where an answer's bytes go. Writers append to `text`; at each point where
// a piece is complete (a date, a chunk of places) they call sink_flush, which
// hands the text on to a stream and empties it, so memory stays that of one
// piece however long the run. A sink without a stream keeps everything: the
// whole answer as one string (the web server's).
#include <cstddef>
#include <cstdint>
#include <string>

struct OutputSink {
    std::string text;                      // gathered, not handed on yet
    bool (*flush)(OutputSink& sink);       // writes `text` and empties it; null: keep it
    int fd;                                // the stream of sink_to_fd
    bool failed;                           // a write failed: stop
    int error;                             // its errno (EPIPE: the reader has gone)
};

// A sink that writes to a file descriptor (standard output).
OutputSink sink_to_fd(int fd);
// A sink that keeps the whole output in `text`.
OutputSink sink_to_string();
// Hands the gathered text on. False once a write failed (and from then on).
bool sink_flush(OutputSink& sink);
// Appends `count` bytes and hands them on (the picture encoder's writer,
// picture/png.h; `context` is the sink). False with the system's reason.
bool sink_write_bytes(void* context, const uint8_t* bytes, size_t count, std::string* error);
