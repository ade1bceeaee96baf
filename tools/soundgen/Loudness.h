#pragma once

#include "tools/soundgen/Synth.h"

// How loud a sound is, measured the way the sound tests measure the finished files.
namespace soundgen {

// The highest peak a finished sample may reach before encoding (about -1.6 dB); the encoder adds a
// little on top, which still stays below full scale.
constexpr double kPeakCeiling = 0.83;

// Integrated loudness in LUFS after ITU-R BS.1770: K-weighted, in 400 ms blocks that overlap by three
// quarters, gated at −70 LUFS and then at 10 LU below the mean of the blocks left. A sound shorter than a
// block is measured as one block of its own length, which is how loud a short hit sounds. A mono sound
// counts as played on both speakers, as the game's mixer plays it. −200 for silence.
double IntegratedLoudness(const Sound& sound);
double Peak(const Sound& sound);
// Brings a sound to the target integrated loudness, softly saturating whatever would pass the peak
// ceiling; a sound that would only get there by clipping hard stays a little quieter instead.
void Normalise(Sound& sound, double target);

// The largest step where something stops: a jump of the signal that stands far out of its neighbourhood
// while the level falls, or out of what follows as well, as a note cut short leaves it. In dB full scale
// (−200 for none), and where. The sound is taken as the player plays it: a loop runs from its end into
// its start, a one-shot has silence on either side (so its last frame counts too).
struct EndStep
{
    double level = -200.0;
    double seconds = 0.0;
};
EndStep LargestEndStep(const Sound& sound, bool looping);
// The level of the last 50 ms in dB below the sound's peak (negative: quieter than the peak).
double TailLevel(const Sound& sound);

} // namespace soundgen
