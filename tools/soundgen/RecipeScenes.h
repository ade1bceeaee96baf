#pragma once

#include <cstdint>

#include "tools/soundgen/Synth.h"

namespace soundgen {
// The rate of every sample.
inline constexpr int kRate = 44100;

// Note numbers the recipes use (MIDI: 60 is middle C).
inline constexpr int C4 = 60, E4 = 64, G4 = 67, A4 = 69, C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, B5 = 83, C6 = 84,
                     E6 = 88, G6 = 91, B6 = 95, C7 = 96;

// A mono sound at the samples' rate.
Sound Out(Signal signal);
// Filters a signal that repeats as if it had always been repeating, so the filter's start-up does not
// break the join of a loop.
void PeriodicLowPass(Signal& signal, double frequency);
// Glittering: many tiny crystal plings spread over the time, around a centre pitch.
Signal Glitter(double seconds, double centre, double perSecond, Random& random);

// The samples made of many voices, each too long for a line of the recipe table.
Sound Laugh();
Sound Snore();
Sound Shimmer();
Sound Ape();
Sound Owl();
Sound TickTock();
Sound Plane();
Sound TempleGlow();
Sound Jungle(std::uint64_t seed, double length, double birdsPerSecond, double frogs);
Sound Count(double seconds, double perSecond, std::uint64_t seed, bool hurried);
} // namespace soundgen
