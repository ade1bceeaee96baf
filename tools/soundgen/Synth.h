#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The building blocks every sound of the game is made from: noise, oscillators, filters, envelopes and
// a few small physical models. Everything is deterministic: the same calls give the same samples on
// every machine, so the data set never changes between builds.
namespace soundgen {

using Signal = std::vector<float>;

// A sound of one or two channels at its own rate. Mono sounds keep `right` empty.
struct Sound
{
    int rate = 44100;
    Signal left;
    Signal right;

    bool Stereo() const { return !right.empty(); }
    std::size_t Frames() const { return left.size(); }
};

// A small fast generator with a fixed seed per sound (splitmix64).
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next();
    // Uniform in [0, 1).
    double Uniform();
    // Uniform in [low, high).
    double Between(double low, double high) { return low + (high - low) * Uniform(); }
    // White noise sample in [-1, 1).
    float Noise() { return float(Uniform() * 2.0 - 1.0); }

private:
    std::uint64_t m_state;
};

std::size_t Frames(double seconds, int rate);
Signal Silence(double seconds, int rate);
Signal WhiteNoise(double seconds, int rate, Random& random);

// An oscillator whose frequency may change over time (Hz as a function of seconds).
using Curve = std::function<double(double)>;
Signal Sine(double seconds, int rate, const Curve& frequency, double phase = 0.0);
// A sawtooth with its jumps smoothed, so that it does not alias.
Signal Saw(double seconds, int rate, const Curve& frequency, double phase = 0.0);

// Envelopes, multiplied into a signal in place.
// Rises linearly over `attack` seconds, then falls exponentially with time constant `decay`; the last
// moments are released to silence, so a signal cut before it has died away does not click.
void Percussive(Signal& signal, int rate, double attack, double decay);
// Fades the last `seconds` out along a half cosine: it leaves the sound and meets silence without a corner.
void Release(Signal& signal, int rate, double seconds);
// Rises over `attack`, holds, and falls over `release` at the end.
void AttackRelease(Signal& signal, int rate, double attack, double release);
// Multiplies by a curve of time.
void Shape(Signal& signal, int rate, const Curve& gain);

// A second-order filter section (the usual audio-cookbook designs), run over a signal in place.
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    static Biquad LowPass(double frequency, double q, int rate);
    static Biquad HighPass(double frequency, double q, int rate);
    static Biquad BandPass(double frequency, double q, int rate);
    float Step(float x);
    void Run(Signal& signal);
};
void LowPass(Signal& signal, int rate, double frequency, double q = 0.707);
void HighPass(Signal& signal, int rate, double frequency, double q = 0.707);
void BandPass(Signal& signal, int rate, double frequency, double q);
// A state-variable band pass whose centre follows a curve (for sweeps and formants).
void SweptBandPass(Signal& signal, int rate, const Curve& frequency, double q);
void SweptLowPass(Signal& signal, int rate, const Curve& frequency);

// One mode of a struck body: a decaying sine.
struct Mode
{
    double frequency;
    double amplitude;
    double decay; // seconds to fall by 1/e
};
// A struck or plucked resonant body: the sum of its modes, started by a short mallet click and damped
// over its last `releaseSeconds` (at most a quarter of its length), so it ends in silence.
Signal Modal(double seconds, int rate, const std::vector<Mode>& modes, double strikeSeconds = 0.002,
             double releaseSeconds = 0.06);
// A plucked string (Karplus-Strong): brightness 0 … 1, damping close to 1 rings long.
Signal Pluck(double seconds, int rate, double frequency, double brightness, double damping, Random& random);
// A voice through formant resonators: pitch and the three formant centres follow curves of time.
Signal Formants(double seconds, int rate, const Curve& pitch, const Curve& f1, const Curve& f2, const Curve& f3,
                double breath, Random& random);

// Mixing.
void Gain(Signal& signal, double gain);
// Adds `source` into `target` from `offset` seconds on, times gain; grows the target when needed.
void AddAt(Signal& target, const Signal& source, int rate, double offset, double gain = 1.0);
void AddAt(Sound& target, const Signal& source, double offset, double gain, double pan);
Sound Mono(int rate, Signal signal);
// A soft saturation that keeps peaks below `ceiling`.
void SoftClip(Signal& signal, double ceiling);

// A small stone room shared by the effects: parallel damped echoes and diffusers (a Schroeder
// reverberator) mixed in at `wet`; the sound grows by the room's tail, which dies away within it.
void Room(Sound& sound, double wet, double tailSeconds = 0.7);

// Turns a take that is `crossfade` seconds longer than the loop into a loop: its tail is faded into its
// start, so the last sample runs into the first as smoothly as any two neighbours.
void MakeLoop(Sound& sound, double crossfade);

} // namespace soundgen
