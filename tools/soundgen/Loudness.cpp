#include "tools/soundgen/Loudness.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

double Loudness(const Sound& sound)
{
    const std::size_t block = std::max<std::size_t>(1, std::size_t(sound.rate / 20));
    std::vector<double> energies;
    for (std::size_t start = 0; start < sound.Frames(); start += block) {
        const std::size_t end = std::min(sound.Frames(), start + block);
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i) {
            sum += double(sound.left[i]) * sound.left[i];
            if (sound.Stereo())
                sum += double(sound.right[i]) * sound.right[i];
        }
        energies.push_back(sum / double((end - start) * (sound.Stereo() ? 2 : 1)));
    }
    const double loudest = energies.empty() ? 0.0 : *std::max_element(energies.begin(), energies.end());
    if (loudest <= 0.0)
        return -200.0;
    double sum = 0.0;
    int counted = 0;
    for (double e : energies) {
        if (e >= loudest * 0.01) {
            sum += e;
            ++counted;
        }
    }
    return 10.0 * std::log10(sum / counted);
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
        const double loudness = Loudness(sound);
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
    // A sound that would only reach the target by clipping hard stays a little quieter instead.
    const double peak = Peak(sound);
    if (peak > kPeakCeiling) {
        Gain(sound.left, kPeakCeiling / peak);
        Gain(sound.right, kPeakCeiling / peak);
    }
}

} // namespace soundgen
