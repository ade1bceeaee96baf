#include "tools/soundgen/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

// The two stages of the K-weighting, designed for any rate from the analogue prototypes: a shelf that
// lifts the highs by about 4 dB (the head's effect) and a high pass near 38 Hz.
Biquad KShelf(int rate)
{
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2.0 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

Biquad KHighPass(int rate)
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = 1.0;
    f.b1 = -2.0;
    f.b2 = 1.0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

// Squares of the K-weighted channel, summed over the channels as the listener hears them.
std::vector<double> WeightedPower(const Sound& sound)
{
    std::vector<double> power(sound.Frames(), 0.0);
    const bool mono = !sound.Stereo();
    for (const Signal* channel : {&sound.left, &sound.right}) {
        if (channel->empty())
            continue;
        Biquad shelf = KShelf(sound.rate), high = KHighPass(sound.rate);
        for (std::size_t i = 0; i < channel->size(); ++i) {
            const double y = high.Step(shelf.Step((*channel)[i]));
            power[i] += (mono ? 2.0 : 1.0) * y * y;
        }
    }
    return power;
}

double Lufs(double meanPower)
{
    return meanPower > 0.0 ? -0.691 + 10.0 * std::log10(meanPower) : -200.0;
}

} // namespace

double IntegratedLoudness(const Sound& sound)
{
    const std::vector<double> power = WeightedPower(sound);
    if (power.empty())
        return -200.0;
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (std::size_t i = 0; i < power.size(); ++i)
        prefix[i + 1] = prefix[i] + power[i];
    const std::size_t block = std::min(power.size(), std::size_t(0.4 * sound.rate));
    const std::size_t hop = std::max<std::size_t>(1, block / 4);
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= power.size(); start += hop)
        blocks.push_back((prefix[start + block] - prefix[start]) / double(block));
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int counted = 0;
        for (double b : blocks) {
            if (Lufs(b) > gate) {
                sum += b;
                ++counted;
            }
        }
        return counted > 0 ? sum / counted : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0)
        return -200.0;
    return Lufs(gatedMean(Lufs(absolute) - 10.0));
}

double Peak(const Sound& sound)
{
    double peak = 0.0;
    for (float x : sound.left)
        peak = std::max(peak, double(std::fabs(x)));
    for (float x : sound.right)
        peak = std::max(peak, double(std::fabs(x)));
    return peak;
}

void Normalise(Sound& sound, double target)
{
    for (int pass = 0; pass < 6; ++pass) {
        const double loudness = IntegratedLoudness(sound);
        if (loudness <= -200.0)
            return;
        const double gain = std::pow(10.0, (target - loudness) / 20.0);
        Gain(sound.left, gain);
        Gain(sound.right, gain);
        if (Peak(sound) <= kPeakCeiling)
            return;
        SoftClip(sound.left, kPeakCeiling);
        SoftClip(sound.right, kPeakCeiling);
    }
    const double peak = Peak(sound);
    if (peak > kPeakCeiling) {
        Gain(sound.left, kPeakCeiling / peak);
        Gain(sound.right, kPeakCeiling / peak);
    }
}

namespace {

// A step is told from the sound around it by the second difference, which is small wherever the signal
// is smooth and as large as the jump where it is not. `signal` carries `margin` frames of context on
// either side of the part that is reported.
EndStep LargestEndStepOf(const Signal& signal, std::size_t margin, int rate)
{
    constexpr std::size_t kNeighbourhood = 441; // 10 ms either side
    constexpr std::size_t kGuard = 48;          // the codec smears a step over a few dozen frames
    constexpr std::size_t kLevelWindow = 220;   // 5 ms of level either side
    constexpr double kStandsOut = 6.0;
    constexpr double kStandsOutOfWhatFollows = 4.0;
    constexpr std::size_t kNear = 44; // 1 ms
    constexpr double kLone = 2.5;
    constexpr double kSounding = 0.25;
    constexpr double kRising = 0.5;
    EndStep largest;
    const std::size_t n = signal.size();
    if (n < 3)
        return largest;
    std::vector<double> d(n, 0.0), dPrefix(n + 1, 0.0), xPrefix(n + 1, 0.0);
    for (std::size_t i = 2; i < n; ++i)
        d[i] = double(signal[i]) - 2.0 * signal[i - 1] + signal[i - 2];
    for (std::size_t i = 0; i < n; ++i) {
        dPrefix[i + 1] = dPrefix[i] + d[i] * d[i];
        xPrefix[i + 1] = xPrefix[i] + double(signal[i]) * signal[i];
    }
    auto rms = [n](const std::vector<double>& prefix, std::size_t from, std::size_t to) {
        to = std::min(to, n);
        return to > from ? std::sqrt((prefix[to] - prefix[from]) / double(to - from)) : 0.0;
    };
    // The two frames after the reported part still belong to it: there a last frame jumps to silence.
    const std::size_t end = std::min(n, n - std::min(n, margin) + 2);
    for (std::size_t i = std::max<std::size_t>(2, margin); i < end; ++i) {
        const double jump = std::fabs(d[i]);
        if (jump <= std::pow(10.0, largest.level / 20.0))
            continue;
        // It must stand out from what came before ...
        const std::size_t to = i > kGuard ? i - kGuard : 0;
        const std::size_t from = to > kNeighbourhood ? to - kNeighbourhood : 0;
        if (jump < kStandsOut * rms(dPrefix, from, to) + 1e-6)
            continue;
        // ... and from what follows: a little when the level falls after it (something stopped), as much
        // when it does not (something stopped while a soft note began). A bright sound that merely
        // starts, or swells, is as rough after its first frames as in them.
        const double before = rms(xPrefix, i > kLevelWindow ? i - kLevelWindow : 0, i);
        const double after = rms(xPrefix, i + kGuard, i + kGuard + kLevelWindow);
        // Something must have been sounding to stop, and not just begun: a hard hit and the first
        // milliseconds after it are a start, however sharp.
        const double earlier =
            rms(xPrefix, i > 2 * kLevelWindow ? i - 2 * kLevelWindow : 0, i > kLevelWindow ? i - kLevelWindow : 0);
        const double lastMillisecond = rms(xPrefix, i > kNear ? i - kNear : 0, i);
        const double beforeThat =
            rms(xPrefix, i > kLevelWindow + kNear ? i - kLevelWindow - kNear : 0, i > kNear ? i - kNear : 0);
        if (before < kSounding * jump || earlier < kRising * before || beforeThat < kRising * lastMillisecond)
            continue;
        const double following = rms(dPrefix, i + kGuard / 2, i + kGuard / 2 + kNeighbourhood);
        if (jump < (after < before ? kStandsOutOfWhatFollows : kStandsOut) * following)
            continue;
        // A step is a lone spike of the second difference; a bright tone or hiss that swells is as rough
        // in the frames around it.
        const double nearBefore = rms(dPrefix, i > kNear ? i - kNear : 0, i > 2 ? i - 2 : 0);
        const double nearAfter = rms(dPrefix, i + 3, i + 3 + kNear);
        if (jump < kLone * std::max(nearBefore, nearAfter))
            continue;
        // A start adds roughness to what sounds; an end takes it away.
        if (nearAfter > nearBefore)
            continue;
        largest.level = 20.0 * std::log10(jump);
        largest.seconds = double(i - margin) / rate;
    }
    return largest;
}

// The channel with what the player plays around it: a loop's own end before it and its start after it,
// silence around a one-shot.
Signal InContext(const Signal& channel, std::size_t margin, bool looping)
{
    Signal out;
    out.reserve(channel.size() + 2 * margin);
    for (std::size_t i = 0; i < margin; ++i)
        out.push_back(looping && !channel.empty() ? channel[(channel.size() * margin - margin + i) % channel.size()]
                                                  : 0.0f);
    out.insert(out.end(), channel.begin(), channel.end());
    for (std::size_t i = 0; i < margin; ++i)
        out.push_back(looping && !channel.empty() ? channel[i % channel.size()] : 0.0f);
    return out;
}

} // namespace

EndStep LargestEndStep(const Sound& sound, bool looping)
{
    const std::size_t margin = std::size_t(sound.rate / 20);
    EndStep largest;
    for (const Signal* channel : {&sound.left, &sound.right}) {
        if (channel->empty())
            continue;
        const EndStep step = LargestEndStepOf(InContext(*channel, margin, looping), margin, sound.rate);
        if (step.level > largest.level)
            largest = step;
    }
    return largest;
}

double TailLevel(const Sound& sound)
{
    const double peak = Peak(sound);
    const std::size_t window = std::min(sound.Frames(), std::size_t(sound.rate / 20));
    if (peak <= 0.0 || window == 0)
        return -200.0;
    double sum = 0.0;
    for (const Signal* channel : {&sound.left, &sound.right})
        for (std::size_t i = channel->size() - std::min(channel->size(), window); i < channel->size(); ++i)
            sum += double((*channel)[i]) * (*channel)[i];
    const double rms = std::sqrt(sum / double(window * (sound.Stereo() ? 2 : 1)));
    return rms > 0.0 ? 20.0 * std::log10(rms / peak) : -200.0;
}

} // namespace soundgen
