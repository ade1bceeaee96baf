#pragma once

#include "tools/soundgen/Synth.h"

// How loud a sound is, measured the way the sound tests measure the finished files.
namespace soundgen {

// Every sample of the set is made this loud (dB relative to full scale).
constexpr double kTargetLoudness = -20.0;
// The highest peak a finished sample may reach before encoding (about -1.6 dB); the encoder adds a
// little on top, which still stays below full scale.
constexpr double kPeakCeiling = 0.83;

// Gated loudness in dB full scale: the mean energy of the 50 ms blocks that are no more than 20 dB below
// the loudest block (so a short click followed by silence counts as loud as it sounds). Channels are
// summed by energy. −200 for silence.
double Loudness(const Sound& sound);
double Peak(const Sound& sound);
// Brings a sound to the target loudness, softly saturating whatever would pass the peak ceiling.
void Normalise(Sound& sound, double target = kTargetLoudness);

} // namespace soundgen
