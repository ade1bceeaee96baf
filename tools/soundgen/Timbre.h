#pragma once

#include <vector>

#include "tools/soundgen/Synth.h"

// How two sounds differ in colour, so that sounds meant as different are heard as different.
namespace soundgen {

// The share of the sound's energy in each octave band from 63 Hz to 16 kHz, in dB.
std::vector<double> OctaveProfile(const Sound& sound);
// The root-mean-square difference of two octave profiles, in dB: 0 for the same colour.
double TimbreDistance(const Sound& a, const Sound& b);

} // namespace soundgen
