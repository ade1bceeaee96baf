#include "tools/soundgen/RecipeScenes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Voices.h"

namespace soundgen {
namespace {
constexpr double kPi = std::numbers::pi;
} // namespace

void PeriodicLowPass(Signal& signal, double frequency)
{
    Signal twice = signal;
    twice.insert(twice.end(), signal.begin(), signal.end());
    LowPass(twice, kRate, frequency);
    signal.assign(twice.begin() + std::ptrdiff_t(signal.size()), twice.end());
}

Sound Out(Signal signal)
{
    return Mono(kRate, std::move(signal));
}

Signal Glitter(double seconds, double centre, double perSecond, Random& random)
{
    Signal out = Silence(seconds, kRate);
    const int count = int(seconds * perSecond);
    for (int i = 0; i < count; ++i) {
        const double at = random.Uniform() * (seconds - 0.2);
        const double f = centre * std::pow(2.0, random.Between(-0.8, 0.8));
        AddAt(out, Bell(f, 0.2, kRate, random.Between(0.03, 0.09)), kRate, at, random.Between(0.2, 0.6));
    }
    Signal air = WhiteNoise(seconds, kRate, random);
    HighPass(air, kRate, 5000.0);
    AddAt(out, air, kRate, 0.0, 0.05);
    return out;
}

// A deep voice saying "ha" on each syllable start, falling in pitch: the statue's laugh.
Sound Laugh()
{
    Random random(31);
    const double seconds = 1.5;
    const std::vector<double> starts = {0.0, 0.22, 0.42, 0.61, 0.79, 0.98};
    auto syllable = [&](double t) {
        for (std::size_t i = starts.size(); i-- > 0;)
            if (t >= starts[i])
                return std::make_pair(int(i), t - starts[i]);
        return std::make_pair(0, t);
    };
    Signal voice = Formants(
        seconds, kRate,
        [&](double t) {
            const auto [i, into] = syllable(t);
            return 128.0 - 7.0 * i - 25.0 * into;
        },
        [](double) { return 650.0; }, [](double) { return 1080.0; }, [](double) { return 2450.0; }, 0.04, random);
    Signal breath = WhiteNoise(seconds, kRate, random);
    BandPass(breath, kRate, 1300.0, 1.2);
    for (std::size_t n = 0; n < voice.size(); ++n) {
        const double t = double(n) / kRate;
        const auto [i, into] = syllable(t);
        const double length = i + 1 < int(starts.size()) ? starts[std::size_t(i) + 1] - starts[std::size_t(i)] : 0.4;
        const double aspiration = into < 0.04 ? std::sin(kPi * into / 0.04) : 0.0;
        const double vowel = into < 0.03 ? 0.0 : std::sin(kPi * std::min(1.0, (into - 0.03) / (length * 0.8)));
        const double fall = 1.0 - 0.08 * i;
        voice[n] = float((voice[n] * std::max(vowel, 0.0) + 0.5 * breath[n] * aspiration) * fall);
    }
    LowPass(voice, kRate, 3500.0);
    return Out(std::move(voice));
}

// A sleeping giant: two slow breaths with a pause between, each a low snore drawn in through the throat,
// the soft palate fluttering, and a soft pitched sigh blown out. Voice more than air, so it reads as a
// creature asleep and not as wind.
Sound Snore()
{
    Random random(47);
    Signal snore;
    auto breathe = [&](double start, double pitch, double flutter) {
        const double in = 1.25, out = 1.05;
        Signal drawIn = Formants(
            in, kRate, [=](double t) { return pitch + 10.0 * t / in; }, [](double) { return 380.0; },
            [](double) { return 760.0; }, [](double) { return 2100.0; }, 0.05, random);
        Shape(drawIn, kRate, [=](double t) {
            const double swell = std::pow(std::sin(kPi * t / in), 2.0);
            return swell * (1.0 - 0.45 * (1.0 - std::cos(2.0 * kPi * flutter * t)));
        });
        LowPass(drawIn, kRate, 1800.0);
        Signal blowOut = Formants(
            out, kRate, [=](double t) { return 1.9 * pitch - 25.0 * t / out; }, [](double) { return 330.0; },
            [](double) { return 680.0; }, [](double) { return 2300.0; }, 0.2, random);
        Signal air = WhiteNoise(out, kRate, random);
        LowPass(air, kRate, 900.0);
        AddAt(blowOut, air, kRate, 0.0, 0.15);
        Shape(blowOut, kRate, [=](double t) { return std::pow(std::sin(kPi * t / out), 1.5); });
        LowPass(blowOut, kRate, 1500.0);
        AddAt(snore, drawIn, kRate, start, 1.0);
        AddAt(snore, blowOut, kRate, start + in + 0.12, 0.55);
    };
    breathe(0.0, 62.0, 27.0);
    breathe(3.1, 57.0, 24.0);
    return Out(std::move(snore));
}

// The third sparkle of flying gems: small pure tones swelling in and out high above the other two, like
// light on glass. Soft onsets and no noise, so it lies under the flying gems as a shimmer.
Sound Shimmer()
{
    Random random(13);
    const double take = 2.6;
    Signal shimmer = Silence(take, kRate);
    const int scale[] = {E6 + 12, G6 + 12, A5 + 24, B6 + 12, D5 + 36};
    for (int i = 0; i < 64; ++i) {
        const double length = random.Between(0.15, 0.4);
        const double at = random.Uniform() * (take - length);
        const double f = NoteFrequency(scale[std::size_t(random.Uniform() * 5.0)]) * random.Between(0.997, 1.003);
        Signal tone = Sine(length, kRate, [=](double) { return f; });
        Shape(tone, kRate, [=](double t) { return std::pow(std::sin(kPi * t / length), 2.0); });
        AddAt(shimmer, tone, kRate, at, random.Between(0.2, 0.5));
    }
    Sound s = Mono(kRate, std::move(shimmer));
    MakeLoop(s, 0.3);
    return s;
}

// An ape's hoots rising to a shout.
Sound Ape()
{
    Random random(53);
    Signal call;
    const double hoots[] = {0.0, 0.2, 0.4};
    for (int i = 0; i < 3; ++i) {
        Signal hoot = Formants(
            0.16, kRate, [=](double t) { return 330.0 + 40.0 * i + 500.0 * t; }, [](double) { return 400.0; },
            [](double) { return 800.0; }, [](double) { return 2400.0; }, 0.05, random);
        Shape(hoot, kRate, [](double t) { return std::sin(kPi * t / 0.16); });
        AddAt(call, hoot, kRate, hoots[i], 1.0);
    }
    Signal shout = Formants(
        0.38, kRate, [](double t) { return 520.0 + 180.0 * std::sin(kPi * t / 0.38); },
        [](double t) { return 500.0 + 500.0 * std::min(1.0, t / 0.1); }, [](double) { return 1300.0; },
        [](double) { return 2700.0; }, 0.08, random);
    Shape(shout, kRate, [](double t) { return std::sin(kPi * t / 0.38); });
    AddAt(call, shout, kRate, 0.6, 1.3);
    return Out(std::move(call));
}

Sound Owl()
{
    Random random(59);
    Signal call;
    auto hoot = [&](double seconds, double pitch) {
        Signal h = Sine(seconds, kRate,
                        [=](double t) { return pitch * (1.0 + 0.06 * std::sin(kPi * t / seconds)) - 25.0 * t; });
        Signal breath = WhiteNoise(seconds, kRate, random);
        BandPass(breath, kRate, pitch * 2.0, 3.0);
        for (std::size_t i = 0; i < h.size(); ++i)
            h[i] = float(h[i] + 0.3 * breath[i]);
        Shape(h, kRate, [=](double t) { return std::pow(std::sin(kPi * t / seconds), 1.4); });
        return h;
    };
    AddAt(call, hoot(0.3, 390.0), kRate, 0.0, 1.0);
    AddAt(call, hoot(0.22, 370.0), kRate, 0.45, 0.8);
    AddAt(call, hoot(0.6, 360.0), kRate, 0.8, 1.0);
    return Out(std::move(call));
}

// The clock: a tick and a tock a second, cut so that it loops on the beat.
Sound TickTock()
{
    Signal loop = Silence(1.0, kRate);
    Signal tick = Modal(0.2, kRate, {{3150.0, 1.0, 0.012}, {5200.0, 0.5, 0.006}, {1400.0, 0.3, 0.02}}, 0.0008);
    Signal tock = Modal(0.2, kRate, {{2100.0, 1.0, 0.015}, {3700.0, 0.4, 0.007}, {900.0, 0.35, 0.025}}, 0.0008);
    AddAt(loop, tick, kRate, 0.0, 1.0);
    AddAt(loop, tock, kRate, 0.5, 0.9);
    loop.resize(Frames(1.0, kRate));
    return Out(std::move(loop));
}

// The biplane: a radial engine firing 30 times a second, its propeller and the wind; two seconds that loop.
Sound Plane()
{
    Random random(61);
    const double length = 2.0;
    const int firings = 60;
    Signal engine = Silence(length, kRate);
    Random strokes(67);
    for (int i = 0; i < firings; ++i) {
        const double f = 120.0 + 25.0 * strokes.Uniform();
        Signal pop = Modal(0.06, kRate, {{f, 1.0, 0.012}, {f * 2.1, 0.5, 0.008}}, 0.001);
        Signal puff = WhiteNoise(0.03, kRate, random);
        Percussive(puff, kRate, 0.001, 0.006);
        LowPass(puff, kRate, 900.0);
        const double at = double(i) * length / firings;
        const double gain = 0.7 + 0.3 * strokes.Uniform();
        // Whatever rings past the end comes back in at the start, so the loop stays seamless.
        Signal both = pop;
        AddAt(both, puff, kRate, 0.0, 0.8);
        for (std::size_t n = 0; n < both.size(); ++n)
            engine[(Frames(at, kRate) + n) % engine.size()] += float(both[n] * gain);
    }
    PeriodicLowPass(engine, 700.0);
    // The propeller: a buzz at twice the firing rate, an exact number of cycles in the loop.
    Signal prop = Saw(length, kRate, [](double) { return 60.0; });
    PeriodicLowPass(prop, 450.0);
    Sound sound = Mono(kRate, engine);
    for (std::size_t i = 0; i < prop.size(); ++i)
        sound.left[i] += 0.25f * prop[i];
    Sound wind = Mono(kRate, WhiteNoise(length + 0.3, kRate, random));
    BandPass(wind.left, kRate, 800.0, 0.7);
    MakeLoop(wind, 0.3);
    for (std::size_t i = 0; i < sound.left.size(); ++i)
        sound.left[i] += 0.12f * wind.left[i];
    return sound;
}

// A humming glow: a drone chord that repeats exactly in four seconds, with airy shimmer on top.
Sound TempleGlow()
{
    Random random(71);
    const double length = 4.0;
    Signal drone = Silence(length, kRate);
    // Each frequency is a whole number of cycles in four seconds; pairs beat slowly against each other.
    const double partials[][2] = {{110.0, 0.5},   {110.5, 0.4},  {165.0, 0.35}, {220.0, 0.3}, {220.75, 0.2},
                                  {277.25, 0.18}, {330.0, 0.14}, {440.0, 0.08}, {659.0, 0.05}};
    for (const auto& [f, a] : partials) {
        Signal s = Sine(length, kRate, [f = f](double) { return f; });
        AddAt(drone, s, kRate, 0.0, a);
    }
    Sound air = Mono(kRate, Glitter(length + 0.5, 2600.0, 6.0, random));
    Signal breath = WhiteNoise(length + 0.5, kRate, random);
    BandPass(breath, kRate, 1800.0, 2.0);
    AddAt(air.left, breath, kRate, 0.0, 0.15);
    MakeLoop(air, 0.5);
    Sound sound = Mono(kRate, drone);
    for (std::size_t i = 0; i < sound.left.size(); ++i)
        sound.left[i] += 0.35f * air.left[i];
    return sound;
}

// The jungle: insects, frogs, leaves and birds around the listener; a long take that loops.
Sound Jungle(std::uint64_t seed, double length, double birdsPerSecond, double frogs)
{
    Random random(seed);
    const double crossfade = 1.0;
    const double take = length + crossfade;
    Sound sound;
    sound.rate = kRate;
    sound.left = Silence(take, kRate);
    sound.right = Silence(take, kRate);
    // Leaves in the wind, a little different on each side.
    for (int side = 0; side < 2; ++side) {
        Signal leaves = WhiteNoise(take, kRate, random);
        BandPass(leaves, kRate, 2200.0, 0.5);
        const double phase = random.Uniform() * 2.0 * kPi;
        Shape(leaves, kRate, [=](double t) { return 0.5 + 0.35 * std::sin(2.0 * kPi * t / 5.5 + phase); });
        AddAt(side == 0 ? sound.left : sound.right, leaves, kRate, 0.0, 0.08);
    }
    // Cicadas: a high band of noise pulsing fast, swelling slowly.
    for (int i = 0; i < 2; ++i) {
        Signal cicada = WhiteNoise(take, kRate, random);
        const double centre = random.Between(4200.0, 6200.0);
        BandPass(cicada, kRate, centre, 6.0);
        const double pulse = random.Between(38.0, 55.0), swell = random.Between(3.0, 7.0);
        const double phase = random.Uniform() * 2.0 * kPi;
        Shape(cicada, kRate, [=](double t) {
            return (0.55 + 0.45 * std::sin(2.0 * kPi * pulse * t)) *
                   (0.6 + 0.4 * std::sin(2.0 * kPi * t / swell + phase));
        });
        AddAt(sound, cicada, 0.0, 0.22, i == 0 ? -0.6 : 0.7);
    }
    // Frogs: low croaks in little runs.
    const int croakRuns = int(length * frogs);
    for (int i = 0; i < croakRuns; ++i) {
        const double at = random.Between(0.2, length - 1.5);
        const double pitch = random.Between(240.0, 420.0);
        const int croaks = 2 + int(random.Uniform() * 4);
        const double pan = random.Between(-0.9, 0.9);
        for (int k = 0; k < croaks; ++k) {
            Signal croak = Saw(0.09, kRate, [=](double t) { return pitch * (1.0 - 0.8 * t); });
            BandPass(croak, kRate, pitch * 2.2, 2.0);
            Shape(croak, kRate, [](double t) { return std::sin(kPi * t / 0.09); });
            AddAt(sound, croak, at + k * 0.17, 0.35, pan);
        }
    }
    // Birds: whistles, falling calls and trills from every side.
    const int birds = int(length * birdsPerSecond);
    for (int i = 0; i < birds; ++i) {
        const double at = random.Between(0.1, length - 1.6);
        const double pan = random.Between(-1.0, 1.0);
        const double base = random.Between(1500.0, 3400.0);
        const int kind = int(random.Uniform() * 4);
        Signal call;
        if (kind == 0) { // a falling whistle
            call = BirdCall(0.35, kRate, [=](double x) { return base * (1.3 - 0.5 * x); });
        } else if (kind == 1) { // two notes, the second higher
            AddAt(call, BirdCall(0.14, kRate, [=](double) { return base; }), kRate, 0.0);
            AddAt(call, BirdCall(0.2, kRate, [=](double x) { return base * (1.33 + 0.05 * x); }), kRate, 0.18);
        } else if (kind == 2) { // a trill
            call = BirdCall(0.6, kRate, [=](double x) { return base * (1.0 + 0.15 * std::sin(2.0 * kPi * 14.0 * x)); });
        } else { // a rising question
            call = BirdCall(0.28, kRate, [=](double x) { return base * (0.7 + 0.6 * x * x); });
        }
        AddAt(sound, call, at, random.Between(0.08, 0.2), pan);
    }
    sound.left.resize(Frames(take, kRate));
    sound.right.resize(Frames(take, kRate));
    MakeLoop(sound, crossfade);
    return sound;
}

// Counting up: a run of coin-like ticks that ends in a ding. The hurried count climbs in pitch as it runs
// and ends in two dings, so the two are told apart at once.
Sound Count(double seconds, double perSecond, std::uint64_t seed, bool hurried)
{
    Random random(seed);
    Signal out;
    const int ticks = int(seconds * perSecond);
    for (int i = 0; i < ticks; ++i) {
        const double f = hurried ? 1900.0 * std::pow(2.0, double(i) / ticks) : 2600.0 + 400.0 * double(i % 3);
        AddAt(out, Modal(0.05, kRate, {{f, 1.0, 0.01}, {f * 1.5, 0.4, 0.006}}, 0.0005), kRate, i / perSecond,
              0.5 + 0.1 * random.Uniform());
    }
    if (hurried) {
        AddAt(out, Bell(NoteFrequency(B5), 0.5, kRate, 0.2), kRate, seconds, 0.7);
        AddAt(out, Bell(NoteFrequency(E6 + 12), 0.8, kRate, 0.25), kRate, seconds + 0.09, 0.6);
    } else {
        AddAt(out, Bell(NoteFrequency(E6), 0.9, kRate, 0.25), kRate, seconds, 0.9);
    }
    return Out(std::move(out));
}
} // namespace soundgen
