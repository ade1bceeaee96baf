/*
 * Renders each named voice into a 16-bit sample. A table maps the voice's name to a function that
 * synthesises a float signal, mixes in layers such as noise or a knock, and hands it on: struck
 * voices and drums go through FromSignal and play once, held ones through HeldVoice, which
 * crossfades a loop and adds an envelope and vibrato. Layers are mixed at their raw levels,
 * because the scaling to 16 bits comes last and evens out the total. The random generators take
 * fixed seeds, and the only shared state is constant.
 */
#include "tools/modwriter/Instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>

#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/Voices.h"

namespace modwriter {
namespace {

using soundgen::Signal;
// Signals are rendered at this rate and added sample by sample, so all layers have to use the same
// one; Held also turns its seconds into sample indexes with it.
constexpr int kRate = 44100;

// Peak-normalised to just below full scale: the module's volumes do the mixing.
InstrumentSample FromSignal(Signal signal, int baseNote)
{
    float peak = 0.0f;
    for (float x : signal)
        peak = std::max(peak, std::fabs(x));
    InstrumentSample sample;
    sample.rate = kRate;
    sample.baseNote = baseNote;
    sample.data.reserve(signal.size());
    // A peak of 0.5 gives a gain of 1.8, so the loudest sample becomes 0.9 × 32767, rounded to
    // 29490, and the cast to 16 bits has headroom. A silent signal takes a gain of 0 instead of
    // dividing by zero.
    const float gain = peak > 0.0f ? 0.9f / peak : 0.0f;
    for (float x : signal)
        sample.data.push_back(std::int16_t(std::lround(x * gain * 32767.0f)));
    return sample;
}

// A held tone: its first `attack` seconds play once, then the rest repeats; the end of the repeated part
// is blended into what comes just before its start, so the wrap has no seam.
InstrumentSample Held(Signal signal, int baseNote, double loopStartSeconds, double fadeSeconds)
{
    // The fade has to fit before the loop start and inside the signal: start - fade is unsigned
    // and would wrap round to a huge index. The flute's start of 0.3 s and fade of 0.2 s give
    // 13230 and 8820 samples, so the blend reads from index 4410 on.
    const std::size_t start = std::size_t(loopStartSeconds * kRate);
    const std::size_t fade = std::size_t(fadeSeconds * kRate);
    const std::size_t end = signal.size();
    for (std::size_t i = 0; i < fade; ++i) {
        // The weight climbs from 1 / fade to exactly 1, so the signal's last sample becomes a copy
        // of the one at start - 1. When playback jumps back to start, it goes on just as it did
        // the first time.
        const double w = double(i + 1) / double(fade);
        const std::size_t at = end - fade + i;
        signal[at] = float(signal[at] * (1.0 - w) + signal[start - fade + i] * w);
    }
    // Scaled only after the blend, so the peak is that of the final samples. The size was taken
    // beforehand because the signal is moved away here.
    InstrumentSample sample = FromSignal(std::move(signal), baseNote);
    sample.loopStart = start;
    // The loop runs to the last sample: 44100 samples with a start of 13230 give a length of
    // 30870.
    sample.loopLength = end - start;
    sample.sustained = true;
    return sample;
}

Signal Drum(double seconds, const std::function<double(double)>& pitch, double decay, double noise, double noiseCentre,
            std::uint64_t seed)
{
    soundgen::Random random(seed);
    Signal body = soundgen::Sine(seconds, kRate, pitch);
    soundgen::Percussive(body, kRate, 0.001, decay);
    Signal hiss = soundgen::WhiteNoise(seconds, kRate, random);
    soundgen::BandPass(hiss, kRate, noiseCentre, 1.0);
    // The hiss gets 0.3 of the body's decay, 0.048 against the kick's 0.16, so the noise marks the
    // stroke and the pitched body carries the tail.
    soundgen::Percussive(hiss, kRate, 0.0005, decay * 0.3);
    soundgen::AddAt(body, hiss, kRate, 0.0, noise);
    return body;
}

// A held tone of stacked, slightly detuned sawtooths behind a fixed filter: strings and brass.
Signal SawChoir(double frequency, double seconds, double cutoff, const std::vector<double>& cents)
{
    // Each saw goes in at 1 / cents.size(), so the level doesn't grow with the number of saws; an
    // empty list leaves silence.
    Signal out = soundgen::Silence(seconds, kRate);
    double phase = 0.1;
    for (double c : cents) {
        // There are 1200 cents to the octave, so 10 cents multiply the frequency by about 1.0058.
        const double f = frequency * std::pow(2.0, c / 1200.0);
        soundgen::AddAt(out,
                        soundgen::Saw(
                            seconds, kRate, [=](double) { return f; }, phase),
                        kRate, 0.0, 1.0 / double(cents.size()));
        // Another starting phase for the next saw, so that their jumps don't all coincide at the
        // start.
        phase += 0.37;
    }
    soundgen::LowPass(out, kRate, cutoff, 0.6);
    return out;
}

// A bright knock at the start of a struck voice: the mallet or the finger on the string.
void Mallet(Signal& signal, double centre, double gain, std::uint64_t seed)
{
    // Changes the signal in place. The gain counts against the signal's raw level, so the knock
    // has to go in before FromSignal scales the whole.
    soundgen::Random random(seed);
    Signal click = soundgen::WhiteNoise(0.02, kRate, random);
    soundgen::BandPass(click, kRate, centre, 0.9);
    soundgen::Percussive(click, kRate, 0.0003, 0.003);
    soundgen::AddAt(signal, click, kRate, 0.0, gain);
}

// A held sustained voice with the envelope, fade-out and vibrato it plays with.
InstrumentSample HeldVoice(Signal signal, int baseNote, double loopStart, double fade,
                           std::vector<std::pair<int, int>> envelope, int fadeout, int vibratoDepth, int vibratoRate)
{
    InstrumentSample sample = Held(std::move(signal), baseNote, loopStart, fade);
    sample.envelope = std::move(envelope);
    // The last envelope point is the one held until release: the flute's three points give index
    // 2, volume 58. An empty envelope would give -1, so callers have to pass at least one point.
    sample.sustainPoint = int(sample.envelope.size()) - 1;
    sample.fadeout = fadeout;
    sample.vibratoDepth = vibratoDepth;
    sample.vibratoRate = vibratoRate;
    sample.vibratoSweep = 50;
    return sample;
}

// The table holds functions, not samples, so nothing is rendered until a voice is asked for. The
// base note a function passes on has to match the pitch it renders, or the instrument plays out of
// tune. Drums, whose pitches are fixed in hertz or which have none, take 60, so note 60 plays them
// as rendered.
const std::map<std::string, std::function<InstrumentSample()>> kVoices = {
    // Struck and plucked voices.
    {"marimba",
     [] {
         Signal bar = soundgen::Marimba(soundgen::NoteFrequency(72), 1.6, kRate);
         Mallet(bar, 3500.0, 0.25, 110);
         return FromSignal(std::move(bar), 72);
     }},
    {"vibes",
     [] {
         const double f = soundgen::NoteFrequency(72);
         Signal bar =
             soundgen::Modal(2.4, kRate, {{f, 1.0, 1.4}, {f * 4.0, 0.3, 0.45}, {f * 10.0, 0.08, 0.12}}, 0.001, 0.2);
         // The motor's slow tremolo.
         soundgen::Shape(bar, kRate, [](double t) { return 0.8 + 0.2 * std::cos(2.0 * std::numbers::pi * 5.5 * t); });
         // Added after the tremolo, which swings the level between 0.6 and 1.0, so the knock isn't
         // shaped by it. The tremolo is part of the sample: a note an octave above 72 runs it at
         // 11 Hz instead of 5.5.
         Mallet(bar, 5000.0, 0.12, 111);
         return FromSignal(std::move(bar), 72);
     }},
    {"kalimba",
     [] {
         // A metal tine: its fundamental, a faint octave and the bright inharmonic overtone that sets in
         // with the thumb, over a little wooden box.
         const double f = soundgen::NoteFrequency(72);
         Signal tine = soundgen::Modal(
             1.4, kRate, {{f, 1.0, 0.8}, {f * 2.0, 0.06, 0.3}, {f * 6.27, 0.3, 0.07}, {f * 0.5, 0.08, 0.05}}, 0.001,
             0.12);
         Mallet(tine, 3000.0, 0.15, 101);
         return FromSignal(std::move(tine), 72);
     }},
    {"harp",
     [] {
         // A nylon string: eight harmonics, the higher ones quieter and shorter, plucked by a soft finger.
         const double f = soundgen::NoteFrequency(72);
         std::vector<soundgen::Mode> harmonics;
         // The overtones are stretched a little, as on a stiff string: the eighth lies at 8 ×
         // 1.0256 = 8.205 times the fundamental, with a strength of about 0.15 and a decay of 0.46
         // against 1.3.
         for (int n = 1; n <= 8; ++n)
             harmonics.push_back(
                 {f * n * (1.0 + 0.0004 * n * n), std::pow(double(n), -0.9), 1.3 / std::sqrt(double(n))});
         Signal string = soundgen::Modal(1.8, kRate, harmonics, 0.0015, 0.15);
         Mallet(string, 5000.0, 0.06, 113);
         return FromSignal(std::move(string), 72);
     }},
    {"bell",
     [] {
         Signal bell = soundgen::Bell(soundgen::NoteFrequency(84), 1.8, kRate, 0.7);
         return FromSignal(std::move(bell), 84);
     }},
    // Held voices.
    {"flute",
     [] {
         // Tone and air draw from this one generator in turn, so swapping the calls or adding a
         // draw between them changes the sound.
         soundgen::Random random(102);
         Signal tone = soundgen::Flute(soundgen::NoteFrequency(72), 1.0, kRate, random);
         Signal air = soundgen::WhiteNoise(1.0, kRate, random);
         soundgen::HighPass(air, kRate, 4000.0);
         soundgen::AddAt(tone, air, kRate, 0.0, 0.04);
         return HeldVoice(std::move(tone), 72, 0.3, 0.2, {{0, 30}, {4, 64}, {8, 58}}, 2600, 3, 18);
     }},
    {"panflute",
     [] {
         soundgen::Random random(114);
         const double f = soundgen::NoteFrequency(72);
         Signal tone = soundgen::Sine(1.2, kRate, [=](double) { return f; });
         Signal third = soundgen::Sine(
             1.2, kRate, [=](double) { return 3.0 * f; }, 0.2);
         Signal breath = soundgen::WhiteNoise(1.2, kRate, random);
         soundgen::BandPass(breath, kRate, f * 1.0, 2.0);
         Signal hiss = soundgen::WhiteNoise(1.2, kRate, random);
         soundgen::HighPass(hiss, kRate, 3000.0);
         // The loop is bounded by the tone alone, so the other three layers have to be rendered
         // with the same 1.2 seconds.
         for (std::size_t i = 0; i < tone.size(); ++i)
             tone[i] = float(0.8 * tone[i] + 0.12 * third[i] + 0.5 * breath[i] + 0.05 * hiss[i]);
         // The chiff as the breath first hits the pipe.
         Signal chiff = soundgen::WhiteNoise(0.06, kRate, random);
         soundgen::BandPass(chiff, kRate, f * 4.0, 1.5);
         soundgen::Percussive(chiff, kRate, 0.002, 0.015);
         soundgen::AddAt(tone, chiff, kRate, 0.0, 0.5);
         // Comes after the chiff so that the attack softens both. There is no release, because the
         // end of the signal is repeated. The blend for the loop reads from 0.4 - 0.25 = 0.15 s
         // on, clear of the 0.06 s chiff and the 0.03 s attack.
         soundgen::AttackRelease(tone, kRate, 0.03, 0.0);
         return HeldVoice(std::move(tone), 72, 0.4, 0.25, {{0, 40}, {3, 64}, {10, 54}}, 2000, 4, 22);
     }},
    {"ocarina",
     [] {
         soundgen::Random random(115);
         const double f = soundgen::NoteFrequency(72);
         Signal tone = soundgen::Sine(1.2, kRate, [=](double) { return f; });
         Signal second = soundgen::Sine(
             1.2, kRate, [=](double) { return 2.0 * f; }, 0.3);
         Signal breath = soundgen::WhiteNoise(1.2, kRate, random);
         soundgen::BandPass(breath, kRate, f * 2.0, 3.0);
         for (std::size_t i = 0; i < tone.size(); ++i)
             tone[i] = float(0.9 * tone[i] + 0.06 * second[i] + 0.2 * breath[i]);
         soundgen::AttackRelease(tone, kRate, 0.05, 0.0);
         return HeldVoice(std::move(tone), 72, 0.4, 0.25, {{0, 20}, {6, 64}, {12, 58}}, 1800, 5, 16);
     }},
    {"strings",
     [] {
         Signal strings = SawChoir(soundgen::NoteFrequency(60), 1.8, 6500.0, {-9.0, -3.0, 4.0, 10.0});
         // The signal is at full strength from its first sample; the slow bow stroke comes from
         // the envelope, which rises from 0 to 64 over 14 ticks.
         return HeldVoice(std::move(strings), 60, 0.5, 0.35, {{0, 0}, {14, 64}, {20, 60}}, 900, 2, 12);
     }},
    {"horn",
     [] {
         Signal horn = SawChoir(soundgen::NoteFrequency(60), 1.6, 2400.0, {-5.0, 0.0, 6.0});
         soundgen::HighPass(horn, kRate, 120.0);
         return HeldVoice(std::move(horn), 60, 0.4, 0.3, {{0, 10}, {5, 64}, {12, 52}}, 1400, 3, 14);
     }},
    {"choir",
     [] {
         soundgen::Random random(116);
         const double f = soundgen::NoteFrequency(60);
         // The three singers are summed without dividing by their number, since FromSignal scales
         // the total anyway.
         Signal choir = soundgen::Silence(1.8, kRate);
         for (double cents : {-8.0, 0.0, 7.0}) {
             const double p = f * std::pow(2.0, cents / 1200.0);
             // The pitch sways by 0.4 %, about 7 cents either way, five times a second, while the
             // three formants stay put and so hold one vowel.
             Signal voice = soundgen::Formants(
                 1.8, kRate, [=](double t) { return p * (1.0 + 0.004 * std::sin(2.0 * std::numbers::pi * 5.0 * t)); },
                 [](double) { return 700.0; }, [](double) { return 1150.0; }, [](double) { return 2700.0; }, 0.03,
                 random);
             soundgen::AddAt(choir, voice, kRate, 0.0, 1.0);
         }
         return HeldVoice(std::move(choir), 60, 0.5, 0.35, {{0, 0}, {12, 64}, {20, 58}}, 1000, 2, 10);
     }},
    // Basses.
    {"bass",
     [] {
         soundgen::Random random(103);
         Signal bass = soundgen::PluckedBass(soundgen::NoteFrequency(36), 1.5, kRate, random);
         Mallet(bass, 2200.0, 0.05, 117);
         return FromSignal(std::move(bass), 36);
     }},
    {"upright",
     [] {
         soundgen::Random random(118);
         const double f = soundgen::NoteFrequency(36);
         Signal string = soundgen::Pluck(1.6, kRate, f, 0.6, 0.9975, random);
         Signal body = soundgen::Modal(1.6, kRate, {{f, 1.0, 0.5}, {f * 2.0, 0.3, 0.25}}, 0.004, 0.1);
         soundgen::AddAt(string, body, kRate, 0.0, 0.6);
         soundgen::LowPass(string, kRate, 3200.0);
         // Applied last, so the short release covers string and body alike and the sample, which
         // plays once, doesn't break off with a click.
         soundgen::AttackRelease(string, kRate, 0.003, 0.08);
         return FromSignal(std::move(string), 36);
     }},
    // Drums.
    {"kick",
     [] {
         // The pitch drops from 138 Hz towards 48 Hz and has reached about 81 Hz after a thirtieth
         // of a second; this fall is what makes the thump.
         return FromSignal(
             Drum(
                 0.45, [](double t) { return 48.0 + 90.0 * std::exp(-t * 30.0); }, 0.16, 0.15, 900.0, 104),
             60);
     }},
    {"tom",
     [] {
         return FromSignal(Drum(
                               0.5, [](double t) { return 105.0 + 40.0 * std::exp(-t * 20.0); }, 0.18, 0.3, 700.0, 105),
                           60);
     }},
    {"timpani",
     [] {
         Signal drum = soundgen::Modal(
             1.6, kRate, {{98.0, 1.0, 0.9}, {98.0 * 1.5, 0.5, 0.6}, {98.0 * 1.98, 0.3, 0.4}, {98.0 * 2.44, 0.15, 0.25}},
             0.003, 0.2);
         Mallet(drum, 900.0, 0.3, 119);
         return FromSignal(std::move(drum), 60);
     }},
    {"snare",
     [] {
         soundgen::Random random(120);
         // Drum's own noise is set to 0.0 because the wires below take its place, with a band and
         // a longer decay of their own.
         Signal snare = Drum(
             0.3, [](double t) { return 190.0 + 40.0 * std::exp(-t * 40.0); }, 0.07, 0.0, 1000.0, 121);
         Signal wires = soundgen::WhiteNoise(0.3, kRate, random);
         soundgen::BandPass(wires, kRate, 4500.0, 0.7);
         soundgen::Percussive(wires, kRate, 0.0008, 0.07);
         soundgen::AddAt(snare, wires, kRate, 0.0, 1.4);
         return FromSignal(std::move(snare), 60);
     }},
    {"hihat",
     [] {
         soundgen::Random random(122);
         Signal hat = soundgen::WhiteNoise(0.15, kRate, random);
         soundgen::HighPass(hat, kRate, 7500.0);
         // Metal: a few square-ish partials at unrelated ratios.
         for (double f : {3140.0, 4410.0, 5870.0, 7930.0}) {
             // Keeping only the sign of the sine makes it a square wave of ±0.2, which adds the
             // overtones a plain sine lacks.
             Signal ring = soundgen::Sine(0.15, kRate, [=](double) { return f; });
             for (float& x : ring)
                 x = x > 0.0f ? 0.2f : -0.2f;
             soundgen::AddAt(hat, ring, kRate, 0.0, 0.25);
         }
         // The second filter thins out the lower square waves' fundamentals, such as 3140 Hz, and
         // leaves their overtones. The envelope follows it so that noise and metal decay together.
         soundgen::HighPass(hat, kRate, 6000.0);
         soundgen::Percussive(hat, kRate, 0.0005, 0.03);
         return FromSignal(std::move(hat), 60);
     }},
    {"djembe",
     [] {
         Signal skin = soundgen::Modal(
             0.5, kRate, {{180.0, 1.0, 0.16}, {180.0 * 1.59, 0.5, 0.07}, {180.0 * 2.14, 0.35, 0.05}}, 0.0008);
         Mallet(skin, 2800.0, 0.6, 123);
         return FromSignal(std::move(skin), 60);
     }},
    {"conga",
     [] {
         Signal conga = soundgen::Modal(
             0.5, kRate, {{225.0, 1.0, 0.14}, {225.0 * 1.59, 0.4, 0.06}, {225.0 * 2.14, 0.25, 0.04}}, 0.001);
         Mallet(conga, 1800.0, 0.5, 106);
         return FromSignal(std::move(conga), 60);
     }},
    {"bongo",
     [] {
         Signal bongo = soundgen::Modal(
             0.3, kRate, {{390.0, 1.0, 0.08}, {390.0 * 1.59, 0.45, 0.04}, {390.0 * 2.14, 0.3, 0.03}}, 0.0008);
         Mallet(bongo, 3500.0, 0.3, 124);
         return FromSignal(std::move(bongo), 60);
     }},
    {"shaker",
     [] {
         soundgen::Random random(107);
         Signal shaker = soundgen::WhiteNoise(0.12, kRate, random);
         soundgen::HighPass(shaker, kRate, 5500.0);
         // Swells evenly for 20 ms, as the grains gather, then decays: 1.0 at 0.02 s, about 0.37
         // at 0.05 s.
         soundgen::Shape(shaker, kRate,
                         [](double t) { return std::min(1.0, t / 0.02) * std::exp(-std::max(0.0, t - 0.02) / 0.03); });
         // The decay still stands near 0.04 at 0.12 s, so the last 20 ms are faded out.
         soundgen::Release(shaker, kRate, 0.02);
         return FromSignal(std::move(shaker), 60);
     }},
    {"woodblock", [] { return FromSignal(soundgen::WoodKnock(1300.0, 0.15, kRate), 60); }},
};

} // namespace

// Only looks up the name and renders nothing, so it is the cheap way to check a voice before
// MakeInstrument would throw.
bool IsVoice(const std::string& voice)
{
    return kVoices.contains(voice);
}

InstrumentSample MakeInstrument(const std::string& voice)
{
    const auto found = kVoices.find(voice);
    if (found == kVoices.end())
        throw std::runtime_error("no voice \"" + voice + "\" in the synthesiser");
    // Synthesises the voice afresh on each call; a caller that needs it more than once should keep
    // the result.
    return found->second();
}

} // namespace modwriter
