#pragma once

#include "tools/soundgen/Synth.h"

// Instruments and sound bodies that both the sound effects and the music's instruments are made of.
namespace soundgen {

double NoteFrequency(int midiNote);

// A tuned marimba bar: the fundamental with its fourth and tenth partials, struck with a soft mallet.
Signal Marimba(double frequency, double seconds, int rate);
// A small bell or crystal: inharmonic partials that ring.
Signal Bell(double frequency, double seconds, int rate, double decay = 0.6);
// A wooden knock: a short hollow body.
Signal WoodKnock(double frequency, double seconds, int rate);
// Wind through the air: noise through a band pass that glides from `from` to `peak` and on to `to` Hz.
Signal Whoosh(double seconds, int rate, double from, double peak, double to, Random& random, double q = 2.5);
// Crumbling stone: a crack, a thump and small debris; `size` 1 is a fist-sized stone, larger is lower and
// heavier.
Signal RockCrack(double seconds, int rate, int pieces, Random& random, double size = 1.0);
// A breathy flute tone held steady (for loops), with a soft start.
Signal Flute(double frequency, double seconds, int rate, Random& random);
// A warm string pad: detuned sawtooths, softened.
Signal Strings(double frequency, double seconds, int rate);
// A plucked bass string.
Signal PluckedBass(double frequency, double seconds, int rate, Random& random);
// A thumb piano: a plucked tine over a small wooden box.
Signal Kalimba(double frequency, double seconds, int rate, Random& random);
// A soft brass tone: stacked sawtooths behind a filter that opens with the breath and closes again;
// `wah` sets how far it opens (0 … 1).
Signal Horn(double frequency, double seconds, int rate, double wah = 0.5);
// A low drum: a skin whose pitch falls as it is struck, and a little slap.
Signal Tom(double frequency, double seconds, int rate, Random& random);
// A bird's whistle following a pitch contour (Hz over normalised time 0 … 1).
Signal BirdCall(double seconds, int rate, const Curve& contour);

} // namespace soundgen
