#include "batch/progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Redrawn at most this often, and first shown after this long, so a short
// run shows none.
constexpr auto kRedraw = std::chrono::milliseconds(200);
constexpr auto kFirstShown = std::chrono::milliseconds(500);

void write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;   // a terminal that has gone: the run goes on without its line
        done += static_cast<size_t>(n);
    }
}

// "1:05:09" or "5:09".
std::string duration_text(double seconds) {
    const long s = static_cast<long>(seconds + 0.5);
    char text[32];
    if (s >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

}  // namespace

ProgressLine::ProgressLine(int fd) : fd_(isatty(fd) ? fd : -1) {
    start_ = last_ = std::chrono::steady_clock::now();
}

void ProgressLine::on_progress(size_t done, size_t total) {
    if (fd_ < 0 || done >= total) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < kFirstShown || (shown_ && now - last_ < kRedraw)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = done / seconds;
    char text[160];
    // Short enough for an 80-column terminal.
    std::snprintf(text, sizeof text, "quillby-predict: %zu of %zu place-dates (%.0f%%), %.0f/s, %s left",
                  done, total, 100.0 * done / total, rate, duration_text(rate > 0 ? (total - done) / rate : 0).c_str());
    const std::string line = text;
    // Back to the line's start, the new text, blanks over what is left of the old.
    write_all(fd_, "\r" + line + std::string(width_ > line.size() ? width_ - line.size() : 0, ' '));
    width_ = line.size();
    shown_ = true;
}

void ProgressLine::wipe() {
    if (!shown_) return;
    write_all(fd_, "\r" + std::string(width_, ' ') + "\r");
    shown_ = false;
    width_ = 0;
}
