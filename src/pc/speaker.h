#pragma once
// The PC speaker: a short beep at a frequency.
void speaker_beep(int frequency_hz);
int speaker_beep_count();   // how many beeps so far (tests)
void speaker_reset();      // count back to 0 (tests)
