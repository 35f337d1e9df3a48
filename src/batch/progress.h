#pragma once
// The progress line of a long --all-places run on standard error, when that
// is a terminal: how many of the places and dates are done, the rate and the
// time left, redrawn in place at most a few times a second and wiped at the
// end. Nothing at all when standard error is a file or a pipe.
#include <chrono>
#include <cstddef>

#include "answers/all_places.h"

class ProgressLine : public AllPlacesProgress {
public:
    // A line on `fd` if it is a terminal; none otherwise.
    explicit ProgressLine(int fd);
    ~ProgressLine() override { wipe(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void on_progress(size_t done, size_t total) override;
    // Takes the line away (also done when it goes).
    void wipe();

private:
    int fd_;
    bool shown_ = false;          // a line stands on the terminal
    size_t width_ = 0;            // its length
    std::chrono::steady_clock::time_point start_, last_;
};
