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
constexpr int kRate = 22050;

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
    const float gain = peak > 0.0f ? 0.9f / peak : 0.0f;
    for (float x : signal)
        sample.data.push_back(std::int16_t(std::lround(x * gain * 32767.0f)));
    return sample;
}

// A held tone: its first `attack` seconds play once, then the rest repeats; the end of the repeated part
// is blended into what comes just before its start, so the wrap has no seam.
InstrumentSample Held(Signal signal, int baseNote, double loopStartSeconds, double fadeSeconds)
{
    const std::size_t start = std::size_t(loopStartSeconds * kRate);
    const std::size_t fade = std::size_t(fadeSeconds * kRate);
    const std::size_t end = signal.size();
    for (std::size_t i = 0; i < fade; ++i) {
        const double w = double(i + 1) / double(fade);
        const std::size_t at = end - fade + i;
        signal[at] = float(signal[at] * (1.0 - w) + signal[start - fade + i] * w);
    }
    InstrumentSample sample = FromSignal(std::move(signal), baseNote);
    sample.loopStart = start;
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
    soundgen::Percussive(hiss, kRate, 0.0005, decay * 0.3);
    soundgen::AddAt(body, hiss, kRate, 0.0, noise);
    return body;
}

const std::map<std::string, std::function<InstrumentSample()>> kVoices = {
    {"marimba", [] { return FromSignal(soundgen::Marimba(soundgen::NoteFrequency(72), 1.4, kRate), 72); }},
    {"kalimba",
     [] {
         soundgen::Random random(101);
         Signal tine = soundgen::Pluck(1.3, kRate, soundgen::NoteFrequency(72), 0.5, 0.9985, random);
         Signal bar = soundgen::Modal(
             1.3, kRate, {{soundgen::NoteFrequency(72), 0.6, 0.5}, {soundgen::NoteFrequency(72) * 5.9, 0.15, 0.05}});
         soundgen::AddAt(tine, bar, kRate, 0.0, 1.0);
         soundgen::AttackRelease(tine, kRate, 0.001, 0.1);
         return FromSignal(std::move(tine), 72);
     }},
    {"bell",
     [] {
         Signal bell = soundgen::Bell(soundgen::NoteFrequency(84), 1.6, kRate, 0.7);
         soundgen::AttackRelease(bell, kRate, 0.0, 0.1);
         return FromSignal(std::move(bell), 84);
     }},
    {"flute",
     [] {
         soundgen::Random random(102);
         InstrumentSample flute = Held(soundgen::Flute(soundgen::NoteFrequency(72), 1.0, kRate, random), 72, 0.3, 0.2);
         flute.envelope = {{0, 30}, {4, 64}, {8, 58}};
         flute.sustainPoint = 2;
         flute.fadeout = 2600;
         flute.vibratoDepth = 3;
         flute.vibratoRate = 18;
         flute.vibratoSweep = 40;
         return flute;
     }},
    {"strings",
     [] {
         InstrumentSample strings = Held(soundgen::Strings(soundgen::NoteFrequency(60), 1.6, kRate), 60, 0.4, 0.3);
         strings.envelope = {{0, 0}, {14, 64}, {20, 60}};
         strings.sustainPoint = 2;
         strings.fadeout = 900;
         strings.vibratoDepth = 2;
         strings.vibratoRate = 12;
         strings.vibratoSweep = 60;
         return strings;
     }},
    {"bass",
     [] {
         soundgen::Random random(103);
         Signal bass = soundgen::PluckedBass(soundgen::NoteFrequency(36), 1.5, kRate, random);
         return FromSignal(std::move(bass), 36);
     }},
    {"kick",
     [] {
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
    {"conga",
     [] {
         Signal conga = soundgen::Modal(
             0.5, kRate, {{225.0, 1.0, 0.14}, {225.0 * 1.59, 0.4, 0.06}, {225.0 * 2.14, 0.25, 0.04}}, 0.001);
         soundgen::Random random(106);
         Signal slap = soundgen::WhiteNoise(0.03, kRate, random);
         soundgen::BandPass(slap, kRate, 1800.0, 1.0);
         soundgen::Percussive(slap, kRate, 0.0005, 0.006);
         soundgen::AddAt(conga, slap, kRate, 0.0, 0.5);
         return FromSignal(std::move(conga), 60);
     }},
    {"bongo",
     [] {
         Signal bongo = soundgen::Modal(
             0.3, kRate, {{390.0, 1.0, 0.08}, {390.0 * 1.59, 0.45, 0.04}, {390.0 * 2.14, 0.3, 0.03}}, 0.0008);
         return FromSignal(std::move(bongo), 60);
     }},
    {"shaker",
     [] {
         soundgen::Random random(107);
         Signal shaker = soundgen::WhiteNoise(0.12, kRate, random);
         soundgen::HighPass(shaker, kRate, 5500.0);
         soundgen::Shape(shaker, kRate,
                         [](double t) { return std::min(1.0, t / 0.02) * std::exp(-std::max(0.0, t - 0.02) / 0.03); });
         return FromSignal(std::move(shaker), 60);
     }},
    {"woodblock", [] { return FromSignal(soundgen::WoodKnock(1300.0, 0.15, kRate), 60); }},
};

} // namespace

bool IsVoice(const std::string& voice)
{
    return kVoices.contains(voice);
}

InstrumentSample MakeInstrument(const std::string& voice)
{
    const auto found = kVoices.find(voice);
    if (found == kVoices.end())
        throw std::runtime_error("no voice \"" + voice + "\" in the synthesiser");
    return found->second();
}

} // namespace modwriter
