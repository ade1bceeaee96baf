/*
 * Synthesises sounds from arithmetic and the caller's random numbers. Generators return a new
 * Signal, one channel of float frames; envelopes, filters and gain then change it in place, and
 * AddAt or Mono puts it into a Sound, on which Room and MakeLoop work. Durations in seconds become
 * frame counts through Frames, so equal times give equal lengths at one rate. Noise is drawn from
 * a Random passed by reference, so the same samples come out again when it starts in the same
 * state and the calls keep their order.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
} // namespace

std::uint64_t Random::Next()
{
    // SplitMix64: the state steps by an odd constant and wraps at 64 bits, so it passes through
    // all 2^64 values before repeating; the lines below scramble a copy, not the state.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::Uniform()
{
    // The top 53 bits fill a double's mantissa exactly; dividing by 2^53 gives 0 up to 1 − 2^-53,
    // so 1.0 is not reached.
    return double(Next() >> 11) * (1.0 / 9007199254740992.0);
}

std::size_t Frames(double seconds, int rate)
{
    // Rounds to the nearest frame, so 0.0015 s at 44100 Hz (66.15) is 66 frames. A negative time
    // gives 0 instead of wrapping to a huge unsigned count.
    return std::size_t(std::max(0.0, std::round(seconds * rate)));
}

Signal Silence(double seconds, int rate)
{
    return Signal(Frames(seconds, rate), 0.0f);
}

Signal WhiteNoise(double seconds, int rate, Random& random)
{
    Signal signal(Frames(seconds, rate));
    for (float& x : signal)
        x = random.Noise();
    return signal;
}

// The phase counts cycles, not radians: 0.25 starts at the crest. It is summed frame by frame, so
// a gliding frequency bends the pitch without a jump in the wave.
Signal Sine(double seconds, int rate, const Curve& frequency, double phase)
{
    Signal signal(Frames(seconds, rate));
    for (std::size_t i = 0; i < signal.size(); ++i) {
        signal[i] = float(std::sin(kTwoPi * phase));
        phase += frequency(double(i) / rate) / rate;
        // Dropping whole cycles keeps the phase small, so long sounds lose no precision.
        phase -= std::floor(phase);
    }
    return signal;
}

Signal Saw(double seconds, int rate, const Curve& frequency, double phase)
{
    // A naive ramp with its jump smoothed by a polynomial step (PolyBLEP), so it does not alias.
    auto blep = [](double t, double dt) {
        // Within one step after the wrap the correction runs from −1 to 0, and within one step
        // before it from 0 to 1. At phase 0 the ramp's −1 less the correction's −1 gives 0, where
        // the falling side arrives too.
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    };
    Signal signal(Frames(seconds, rate));
    for (std::size_t i = 0; i < signal.size(); ++i) {
        // Capped at half a cycle per frame so the two corrected stretches cannot overlap. The
        // starting phase must lie in 0 to 1, since it is wrapped after the first frame.
        const double dt = std::min(frequency(double(i) / rate) / rate, 0.5);
        signal[i] = float(0.5 * (2.0 * phase - 1.0 - blep(phase, dt)));
        phase += dt;
        phase -= std::floor(phase);
    }
    return signal;
}

// Linear rise over the attack, then a fall to 1/e every decay seconds, counted from the end of the
// attack. The decay must be above zero.
void Percussive(Signal& signal, int rate, double attack, double decay)
{
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = double(i) / rate;
        const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
        signal[i] *= float(rise * std::exp(-std::max(0.0, t - attack) / decay));
    }
    // The exponential never quite reaches zero, so the end is faded: 20 ms, or a quarter of a
    // signal shorter than 80 ms.
    Release(signal, rate, std::min(0.02, 0.25 * double(signal.size()) / rate));
}

void Release(Signal& signal, int rate, double seconds)
{
    const std::size_t frames = std::min(signal.size(), Frames(seconds, rate));
    const std::size_t start = signal.size() - frames;
    // Using i + 1 puts the last frame at exactly gain 0: four frames get about 0.85, 0.5, 0.15 and
    // 0.
    for (std::size_t i = 0; i < frames; ++i)
        signal[start + i] *= float(0.5 + 0.5 * std::cos(std::numbers::pi * double(i + 1) / double(frames)));
}

// Both ramps are linear. Where they overlap in a short signal the smaller gain wins, so it peaks
// below full level instead of jumping.
void AttackRelease(Signal& signal, int rate, double attack, double release)
{
    const double length = double(signal.size()) / rate;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = double(i) / rate;
        double g = 1.0;
        if (attack > 0.0 && t < attack)
            g = t / attack;
        if (release > 0.0 && t > length - release)
            g = std::min(g, (length - t) / release);
        signal[i] *= float(std::max(0.0, g));
    }
}

void Shape(Signal& signal, int rate, const Curve& gain)
{
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] *= float(gain(double(i) / rate));
}

Biquad Biquad::LowPass(double frequency, double q, int rate)
{
    // Capping below half the rate keeps sin(w), and so alpha, positive, which keeps the filter
    // stable for a positive q. The coefficients are divided by a0 here so that Step need not do
    // it.
    const double w = kTwoPi * std::min(frequency, rate * 0.49) / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = (1.0 - std::cos(w)) / 2.0 / a0;
    f.b1 = (1.0 - std::cos(w)) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * std::cos(w) / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

Biquad Biquad::HighPass(double frequency, double q, int rate)
{
    const double w = kTwoPi * std::min(frequency, rate * 0.49) / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = (1.0 + std::cos(w)) / 2.0 / a0;
    // The three b coefficients sum to zero, so a constant offset is removed entirely.
    f.b1 = -(1.0 + std::cos(w)) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * std::cos(w) / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

Biquad Biquad::BandPass(double frequency, double q, int rate)
{
    const double w = kTwoPi * std::min(frequency, rate * 0.49) / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    Biquad f;
    // Scaled so the gain at the centre is 1 whatever q is; a higher q just narrows the band.
    f.b0 = alpha / a0;
    f.b1 = 0.0;
    f.b2 = -alpha / a0;
    f.a1 = -2.0 * std::cos(w) / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

float Biquad::Step(float x)
{
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value must move first, or both history slots would hold the newest sample. The
    // history stays in the object, so a second Run continues where the first ended.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return float(y);
}

void Biquad::Run(Signal& signal)
{
    for (float& x : signal)
        x = Step(x);
}

void LowPass(Signal& signal, int rate, double frequency, double q)
{
    Biquad::LowPass(frequency, q, rate).Run(signal);
}

void HighPass(Signal& signal, int rate, double frequency, double q)
{
    Biquad::HighPass(frequency, q, rate).Run(signal);
}

void BandPass(Signal& signal, int rate, double frequency, double q)
{
    Biquad::BandPass(frequency, q, rate).Run(signal);
}

// Keeps its two running sums while the coefficient changes each frame, so the centre can glide.
// The gain at the centre is q, not 1 as in BandPass: q 8 makes a tone there eight times louder.
void SweptBandPass(Signal& signal, int rate, const Curve& frequency, double q)
{
    // Chamberlin state-variable filter, stable for centres below a sixth of the rate.
    double low = 0.0, band = 0.0;
    const double damping = 1.0 / q;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        // At 44100 Hz the centre is held between 20 and about 6785 Hz.
        const double f = std::clamp(frequency(double(i) / rate), 20.0, rate / 6.5);
        const double k = 2.0 * std::sin(std::numbers::pi * f / rate);
        low += k * band;
        const double high = signal[i] - low - damping * band;
        band += k * high;
        signal[i] = float(band);
    }
}

void SweptLowPass(Signal& signal, int rate, const Curve& frequency)
{
    double low = 0.0, band = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double f = std::clamp(frequency(double(i) / rate), 20.0, rate / 6.5);
        const double k = 2.0 * std::sin(std::numbers::pi * f / rate);
        low += k * band;
        // The fixed damping of 1.2 corresponds to a q of about 0.83, so the cutoff hardly rings.
        const double high = signal[i] - low - 1.2 * band;
        band += k * high;
        signal[i] = float(low);
    }
}

Signal Modal(double seconds, int rate, const std::vector<Mode>& modes, double strikeSeconds, double releaseSeconds)
{
    Signal signal(Frames(seconds, rate), 0.0f);
    for (const Mode& mode : modes) {
        // Modes this near half the rate are left out, since any above it would fold back as a
        // wrong, lower pitch.
        if (mode.frequency >= rate * 0.48)
            continue;
        const double step = kTwoPi * mode.frequency / rate;
        // Multiplying by this once per frame brings the mode to 1/e of its amplitude after its
        // decay time, without an exp per frame.
        const double fall = std::exp(-1.0 / (mode.decay * rate));
        double gain = mode.amplitude;
        for (std::size_t i = 0; i < signal.size(); ++i) {
            signal[i] += float(gain * std::sin(step * double(i)));
            gain *= fall;
        }
    }
    // The mallet: a short soft onset keeps the start from clicking.
    const std::size_t strike = Frames(strikeSeconds, rate);
    for (std::size_t i = 0; i < std::min(strike, signal.size()); ++i)
        signal[i] *= float(double(i) / double(strike));
    Release(signal, rate, std::min(releaseSeconds, 0.25 * seconds));
    return signal;
}

Signal Pluck(double seconds, int rate, double frequency, double brightness, double damping, Random& random)
{
    // Karplus-Strong: a loop of noise one period long, replayed and averaged. The period is a
    // whole number of frames and the averaging adds half a frame, so 440 Hz at 44100 Hz gets 100
    // frames and sounds at about 438.8 Hz.
    const std::size_t period = std::max<std::size_t>(2, std::size_t(std::round(rate / frequency)));
    std::vector<double> line(period);
    double smooth = 0.0;
    for (double& x : line) {
        // Brightness 1 leaves the noise raw; 0 follows it at a fifth of the distance per frame,
        // for a duller pluck.
        smooth += (random.Noise() - smooth) * (0.2 + 0.8 * brightness);
        x = smooth;
    }
    Signal signal(Frames(seconds, rate));
    std::size_t at = 0;
    double previous = line[period - 1];
    for (float& out : signal) {
        const double current = line[at];
        // Averaging neighbours wears the high partials away first, while damping shrinks
        // everything once per period: 0.99 over some 440 periods leaves about 1 %.
        const double averaged = damping * (0.5 * (current + previous));
        previous = current;
        line[at] = averaged;
        out = float(current);
        at = (at + 1) % period;
    }
    // The finger meets the string over a moment, so the noise that starts it is no click.
    const std::size_t touch = std::min(signal.size(), Frames(0.0015, rate));
    for (std::size_t i = 0; i < touch; ++i)
        signal[i] *= float(double(i) / double(touch));
    return signal;
}

Signal Formants(double seconds, int rate, const Curve& pitch, const Curve& f1, const Curve& f2, const Curve& f3,
                double breath, Random& random)
{
    // A glottal source: a pulse per period with a soft spectral tilt, plus some breath noise.
    Signal source(Frames(seconds, rate));
    double phase = 0.0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const double t = double(i) / rate;
        const double p = pitch(t);
        double pulse = 0.0;
        // A pitch of zero or less means unvoiced: the phase holds and breath noise alone remains.
        // Noise is drawn either way, so voicing does not shift the random sequence.
        if (p > 0.0) {
            phase += p / rate;
            phase -= std::floor(phase);
            // Rosenberg-like opening and quick closing.
            pulse = phase < 0.6 ? 0.5 * (1.0 - std::cos(std::numbers::pi * phase / 0.6))
                                : std::cos(std::numbers::pi * (phase - 0.6) / 0.8);
            // The pulse rises from 0 to 1 by phase 0.6 and is back at 0 at phase 1; the shift
            // removes part of its constant offset.
            pulse = std::max(pulse, 0.0) - 0.35;
        }
        source[i] = float(pulse + breath * random.Noise());
    }
    Signal out(source.size(), 0.0f);
    const Curve* centres[] = {&f1, &f2, &f3};
    const double gains[] = {1.0, 0.6, 0.3};
    for (int k = 0; k < 3; ++k) {
        // Each formant filters its own copy of the source, side by side, since in series the
        // narrow bands would cancel one another.
        Signal band = source;
        SweptBandPass(band, rate, *centres[k], 8.0);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] += float(gains[k] * band[i]);
    }
    return out;
}

void Gain(Signal& signal, double gain)
{
    for (float& x : signal)
        x = float(x * gain);
}

void AddAt(Signal& target, const Signal& source, int rate, double offset, double gain)
{
    const std::size_t start = Frames(offset, rate);
    // The target grows to fit but never shrinks: 50 frames added at frame 80 of 100 make 130.
    if (target.size() < start + source.size())
        target.resize(start + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i)
        target[start + i] += float(source[i] * gain);
}

void AddAt(Sound& target, const Signal& source, double offset, double gain, double pan)
{
    // Equal-power panning, pan −1 (left) … 1 (right).
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    // The factor √2 makes the centre neutral: pan 0 gives gain 1 on both sides, a hard side gives
    // 1.41 and 0.
    AddAt(target.left, source, target.rate, offset, gain * std::cos(angle) * std::numbers::sqrt2);
    AddAt(target.right, source, target.rate, offset, gain * std::sin(angle) * std::numbers::sqrt2);
    // Both channels are padded to one length, also when the right one was empty before; what the
    // left held until then stays on the left.
    const std::size_t frames = std::max(target.left.size(), target.right.size());
    target.left.resize(frames, 0.0f);
    target.right.resize(frames, 0.0f);
}

Sound Mono(int rate, Signal signal)
{
    Sound sound;
    sound.rate = rate;
    sound.left = std::move(signal);
    return sound;
}

void SoftClip(Signal& signal, double ceiling)
{
    // Bends all levels, not just peaks: with a ceiling of 0.8, 0.1 becomes about 0.0995 and 0.8
    // about 0.61. The ceiling must not be zero.
    for (float& x : signal)
        x = float(ceiling * std::tanh(x / ceiling));
}

namespace {

// Returns the echoes alone, as long as the input, so the caller must append silence for the tail
// first. The earliest echo comes after the shortest comb, about 25 ms.
Signal Reverberate(const Signal& dry, int rate)
{
    // Echo lengths of a room a few metres across, in frames at 44.1 kHz, scaled to the rate.
    constexpr std::size_t kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr std::size_t kDiffusers[] = {556, 441, 341, 225};
    constexpr double kFeedback = 0.72, kDamping = 0.35, kDiffusion = 0.5;
    const double scale = rate / 44100.0;
    Signal wet(dry.size(), 0.0f);
    for (std::size_t length : kCombs) {
        std::vector<double> line(std::max<std::size_t>(1, std::size_t(double(length) * scale)), 0.0);
        std::size_t at = 0;
        double damped = 0.0;
        for (std::size_t i = 0; i < dry.size(); ++i) {
            const double out = line[at];
            damped = out * (1.0 - kDamping) + damped * kDamping;
            // The feedback passes through a low-pass, so highs die sooner. Lows lose 60 dB in
            // about 21 passes, some 0.5 s in the shortest comb and 0.8 s in the longest.
            line[at] = dry[i] + damped * kFeedback;
            wet[i] += float(out / std::size(kCombs));
            at = (at + 1) % line.size();
        }
    }
    // In series, to thicken the echoes: an impulse of 1 leaves a diffuser as −0.5 at once, then 1,
    // 0.5, 0.25 and so on, one line length apart.
    for (std::size_t length : kDiffusers) {
        std::vector<double> line(std::max<std::size_t>(1, std::size_t(double(length) * scale)), 0.0);
        std::size_t at = 0;
        for (float& x : wet) {
            const double delayed = line[at];
            const double in = x;
            line[at] = in + delayed * kDiffusion;
            x = float(delayed - in * kDiffusion);
            at = (at + 1) % line.size();
        }
    }
    return wet;
}

void RoomChannel(Signal& signal, int rate, double wet, double tailSeconds)
{
    // Lengthened before the copy is taken, so the echoes have room to ring and match the signal
    // frame for frame. This happens even when wet is 0.
    signal.resize(signal.size() + Frames(tailSeconds, rate), 0.0f);
    // The room hears the sound without its lowest rumble, so the tail stays clear.
    Signal send = signal;
    HighPass(send, rate, 180.0);
    const Signal room = Reverberate(send, rate);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] += float(wet * room[i]);
    // At most half the tail is faded, so the fade stays inside the added frames and leaves the
    // original sound alone.
    Release(signal, rate, std::min(tailSeconds * 0.5, 0.25));
}

} // namespace

void Room(Sound& sound, double wet, double tailSeconds)
{
    RoomChannel(sound.left, sound.rate, wet, tailSeconds);
    if (sound.Stereo())
        RoomChannel(sound.right, sound.rate, wet, tailSeconds);
}

namespace {
void LoopChannel(Signal& signal, std::size_t fade)
{
    // Too short for two separate fades, the signal stays as it is.
    if (signal.size() <= 2 * fade)
        return;
    const std::size_t length = signal.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        // Equal power: the two takes are unrelated noise more often than not.
        const double w = (double(i) + 0.5) / double(fade) * std::numbers::pi / 2.0;
        // The cut-off end fades out under the start fading in. With 1000 frames and a fade of 100,
        // frame 0 becomes nearly old frame 900, which follows on from frame 899, the new last one.
        signal[i] = float(signal[i] * std::sin(w) + signal[length + i] * std::cos(w));
    }
    signal.resize(length);
}
} // namespace

// The result is shorter by the crossfade, so 4.5 s with 0.5 s leaves 4 s.
void MakeLoop(Sound& sound, double crossfade)
{
    const std::size_t fade = Frames(crossfade, sound.rate);
    LoopChannel(sound.left, fade);
    if (sound.Stereo())
        LoopChannel(sound.right, fade);
}

} // namespace soundgen
