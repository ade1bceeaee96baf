/*
 * Builds instruments and effects from the same few steps: a source such as sines, sawtooths,
 * noise, a plucked string or decaying modes is filtered, shaped by an envelope and mixed into one
 * mono signal. Partials and many filter settings are multiples of the given frequency, so a voice
 * keeps much of its colour across pitches. Voices that take a Random advance it, so the order of
 * calls on a shared generator changes the samples.
 */
#include "tools/soundgen/Voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

double NoteFrequency(int midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

Signal Marimba(double frequency, double seconds, int rate)
{
    // Low bars ring longer: 262 Hz gives 0.9 s. The clamp holds 1.2 s below about 197 Hz and 0.12
    // s above 1965 Hz.
    const double decay = std::clamp(0.9 * 262.0 / frequency, 0.12, 1.2);
    Signal bar = Modal(seconds, rate,
                       {{frequency, 1.0, decay},
                        {frequency * 3.93, 0.28, decay * 0.25},
                        {frequency * 9.7, 0.08, decay * 0.08},
                        {frequency * 2.0, 0.05, decay * 0.5}},
                       0.0015);
    return bar;
}

Signal Bell(double frequency, double seconds, int rate, double decay)
{
    // The last mode sits 0.3% above the fundamental, so the two beat: at 1000 Hz the bell wavers
    // three times a second.
    return Modal(seconds, rate,
                 {{frequency, 1.0, decay},
                  {frequency * 2.76, 0.45, decay * 0.45},
                  {frequency * 5.40, 0.22, decay * 0.22},
                  {frequency * 8.93, 0.10, decay * 0.12},
                  {frequency * 1.003, 0.5, decay * 1.1}},
                 0.001);
}

Signal WoodKnock(double frequency, double seconds, int rate)
{
    return Modal(seconds, rate,
                 {{frequency, 1.0, 0.035},
                  {frequency * 2.3, 0.6, 0.02},
                  {frequency * 3.9, 0.35, 0.012},
                  {frequency * 0.52, 0.4, 0.05}},
                 0.0008);
}

Signal Whoosh(double seconds, int rate, double from, double peak, double to, Random& random, double q)
{
    Signal noise = WhiteNoise(seconds, rate, random);
    SweptBandPass(
        noise, rate,
        [=](double t) {
            const double x = t / seconds;
            // Both halves glide by equal ratios, not equal steps: from 200 to a peak of 800 Hz, a
            // quarter of the way in gives 400 Hz. The three frequencies must therefore be above
            // zero. The halves meet at `peak`.
            return x < 0.5 ? from * std::pow(peak / from, x * 2.0) : peak * std::pow(to / peak, (x - 0.5) * 2.0);
        },
        q);
    Shape(noise, rate, [=](double t) {
        const double x = t / seconds;
        // The power 0.8 moves the loudest moment to about 42% of the length, a little before the
        // pitch peaks at 50%.
        return std::sin(std::numbers::pi * std::pow(x, 0.8));
    });
    return noise;
}

Signal RockCrack(double seconds, int rate, int pieces, Random& random, double size)
{
    Signal out = Silence(seconds, rate);
    // The crack: a very short bright burst.
    Signal crack = WhiteNoise(0.06, rate, random);
    LowPass(crack, rate, 4200.0 / size);
    Percussive(crack, rate, 0.0005, 0.012);
    AddAt(out, crack, rate, 0.0, 1.0);
    // The body: a dull thump.
    Signal thump = Sine(0.25, rate, [=](double t) { return (95.0 - 40.0 * t) / std::sqrt(size); });
    Percussive(thump, rate, 0.002, 0.05 * size);
    AddAt(out, thump, rate, 0.0, 0.8);
    // Debris: small stones ticking down.
    for (int i = 0; i < pieces; ++i) {
        // The power 1.6 crowds the stones towards the start. Subtracting 0.12 makes the last one
        // start at least 0.1 s before the end, so its 0.08 s fit. Time, pitch and gain are drawn
        // in this order; changing it changes the sound.
        const double at = 0.02 + std::pow(random.Uniform(), 1.6) * (seconds - 0.12);
        const double f = random.Between(700.0, 2600.0) / size;
        Signal stone = Modal(0.08, rate, {{f, 1.0, 0.012}, {f * 2.7, 0.5, 0.006}}, 0.0005);
        AddAt(out, stone, rate, at, random.Between(0.15, 0.45) * std::exp(-at * 4.0));
    }
    return out;
}

Signal Flute(double frequency, double seconds, int rate, Random& random)
{
    Signal tone = Sine(seconds, rate, [=](double) { return frequency; });
    Signal second = Sine(
        seconds, rate, [=](double) { return frequency * 2.0; }, 0.25);
    Signal third = Sine(
        seconds, rate, [=](double) { return frequency * 3.0; }, 0.1);
    Signal breath = WhiteNoise(seconds, rate, random);
    BandPass(breath, rate, frequency * 2.0, 1.5);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.8 * tone[i] + 0.22 * second[i] + 0.08 * third[i] + 0.18 * breath[i]);
    // A release of 0 keeps the tone at full level to its last sample, as a loop needs.
    AttackRelease(tone, rate, 0.04, 0.0);
    return tone;
}

Signal Strings(double frequency, double seconds, int rate)
{
    Signal out = Silence(seconds, rate);
    const double detune[] = {-0.35, 0.0, 0.4};
    for (double cents : detune) {
        // The exponent is in octaves, so -0.35 becomes -0.0105, about 12.6 true cents flat, and
        // 0.4 becomes 0.012, about 14.4 sharp.
        const double f = frequency * std::pow(2.0, cents / 100.0 * 3.0);
        Signal saw = Saw(
            seconds, rate, [=](double) { return f; }, (cents + 1.0) * 0.3);
        AddAt(out, saw, rate, 0.0, 0.35);
    }
    LowPass(out, rate, std::min(frequency * 5.0, 3200.0), 0.6);
    return out;
}

Signal PluckedBass(double frequency, double seconds, int rate, Random& random)
{
    Signal string = Pluck(seconds, rate, frequency, 0.35, 0.998, random);
    Signal body = Sine(seconds, rate, [=](double) { return frequency; });
    Percussive(body, rate, 0.004, 0.6);
    for (std::size_t i = 0; i < string.size(); ++i)
        string[i] = float(0.7 * string[i] + 0.5 * body[i]);
    LowPass(string, rate, 1400.0);
    AttackRelease(string, rate, 0.002, 0.05);
    return string;
}

Signal Kalimba(double frequency, double seconds, int rate, Random& random)
{
    Signal tine = Pluck(seconds, rate, frequency, 0.55, 0.9985, random);
    Signal box = Modal(seconds, rate, {{frequency, 0.6, 0.45}, {frequency * 5.9, 0.15, 0.05}}, 0.001);
    AddAt(tine, box, rate, 0.0, 1.0);
    AttackRelease(tine, rate, 0.001, 0.0);
    // The ending is left to this half-cosine fade, hence the zero release above; notes under 0.32
    // s fade over their last quarter.
    Release(tine, rate, std::min(0.08, 0.25 * seconds));
    return tine;
}

Signal Horn(double frequency, double seconds, int rate, double wah)
{
    Signal out = Silence(seconds, rate);
    for (double cents : {-6.0, 0.0, 7.0}) {
        const double f = frequency * std::pow(2.0, cents / 1200.0);
        AddAt(out,
              Saw(seconds, rate,
                  [=](double t) { return f * (1.0 + 0.004 * std::sin(2.0 * std::numbers::pi * 5.0 * t)); }),
              rate, 0.0, 0.4);
    }
    const double open = frequency * (2.0 + 8.0 * wah);
    SweptLowPass(out, rate, [=](double t) {
        const double x = t / seconds;
        // The cutoff rises from 1.2 times the frequency to `open` at about 38% of the note and is
        // back by 77%. The min holds it there; without it the sine would turn negative and pull
        // the cutoff below the fundamental.
        return frequency * 1.2 + (open - frequency * 1.2) * std::sin(std::numbers::pi * std::min(1.0, x * 1.3));
    });
    AttackRelease(out, rate, 0.03, std::min(0.12, 0.3 * seconds));
    return out;
}

Signal Tom(double frequency, double seconds, int rate, Random& random)
{
    // The pitch starts at 1.6 times `frequency` and settles quickly: after 0.04 s it is about 1.22
    // times.
    Signal skin = Sine(seconds, rate, [=](double t) { return frequency * (1.0 + 0.6 * std::exp(-t * 25.0)); });
    Percussive(skin, rate, 0.001, 0.16);
    // Capped at `seconds`, so that mixing in the slap does not lengthen a very short drum.
    Signal slap = WhiteNoise(std::min(seconds, 0.05), rate, random);
    BandPass(slap, rate, frequency * 6.0, 1.0);
    Percussive(slap, rate, 0.0005, 0.01);
    AddAt(skin, slap, rate, 0.0, 0.4);
    return skin;
}

Signal BirdCall(double seconds, int rate, const Curve& contour)
{
    Signal call = Sine(seconds, rate, [=](double t) { return contour(t / seconds); });
    Signal overtone = Sine(seconds, rate, [=](double t) { return 2.0 * contour(t / seconds); });
    for (std::size_t i = 0; i < call.size(); ++i)
        call[i] = float(call[i] + 0.15 * overtone[i]);
    // Rounded at both ends: a whistle swells in and out, it never starts or stops at once.
    Shape(call, rate, [=](double t) { return std::pow(std::sin(std::numbers::pi * t / seconds), 1.3); });
    return call;
}

} // namespace soundgen
