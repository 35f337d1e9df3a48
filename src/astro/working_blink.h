#pragma once
// The caller's "Working" indicator, blinked while a long computation runs
// (the rise and set searches, the smoothing); the chart draws it, the batch
// tool passes none.

struct WorkingBlink {
    virtual ~WorkingBlink() = default;
    virtual void blink() {}
};
