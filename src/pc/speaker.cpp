// The PC speaker: beeps go to the front end, and are counted.
#include "pc/speaker.h"

#include "pc/frontend.h"

namespace {
int beeps = 0;
}

// Sounds a beep at `frequency_hz` through the front end.
void speaker_beep(int frequency_hz) {
    ++beeps;
    if (Frontend* fe = pc_frontend()) fe->beep(frequency_hz);
}

// Number of beeps since start-up (or the last speaker_reset).
int speaker_beep_count() { return beeps; }

// Sets the beep count back to 0.
void speaker_reset() { beeps = 0; }
