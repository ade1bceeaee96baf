#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

#include "tests/tools/soundgen/SoundFiles.h"
#include "tools/soundgen/Timbre.h"

using namespace soundtest;

// The statue's snore and the gems' shimmer, heard as the game plays them: a creature breathing and a
// soft bed of small tones, where there used to be blocks of hiss.
namespace {

soundgen::Sound Built(const std::string& name)
{
    const auto bytes = ReadBytes(kSoundFolder / name);
    const auto decoded = platform::audio::DecodeSample(bytes.data(), bytes.size());
    EXPECT_TRUE(decoded.Ok()) << name;
    return ToSound(decoded.pcm);
}

// The level of each 50 ms in dB below the loudest of them.
std::vector<double> Envelope(const soundgen::Sound& sound)
{
    const std::size_t window = std::size_t(sound.rate / 20);
    std::vector<double> levels;
    for (std::size_t from = 0; from + window <= sound.left.size(); from += window) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + window; ++i)
            sum += double(sound.left[i]) * sound.left[i];
        levels.push_back(10.0 * std::log10(sum / double(window) + 1e-12));
    }
    const double loudest = *std::max_element(levels.begin(), levels.end());
    for (double& level : levels)
        level -= loudest;
    return levels;
}

// The share of the energy above the octave band around `centre` Hz (and that band), in dB.
double ShareFrom(const soundgen::Sound& sound, double centre)
{
    const std::vector<double> profile = soundgen::OctaveProfile(sound);
    double share = 0.0;
    double band = 63.0;
    for (double level : profile) {
        if (band >= centre * 0.99)
            share += std::pow(10.0, level / 10.0);
        band *= 2.0;
    }
    return 10.0 * std::log10(share);
}

TEST(RedesignedSamples, TheSnoreIsALowVoiceBreathingInAndOutWithPauses)
{
    const soundgen::Sound snore = Built("snore.ogg");
    // A voice, low: the octaves from 2 kHz up hold little of it, and its loudest octave lies at or below
    // 500 Hz.
    EXPECT_LT(ShareFrom(snore, 2000.0), -15.0);
    const std::vector<double> profile = soundgen::OctaveProfile(snore);
    const auto loudest = std::max_element(profile.begin(), profile.end()) - profile.begin();
    EXPECT_LE(63.0 * std::pow(2.0, double(loudest)), 504.0);
    // Breaths: the level swells at least four times (in, out, in, out), each swell falling 15 dB or more
    // before the next, and between the two breaths it rests for a moment.
    const std::vector<double> levels = Envelope(snore);
    int swells = 0;
    bool up = false;
    std::size_t longestRest = 0, rest = 0, firstSwell = 0, lastSwell = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!up && levels[i] > -12.0) {
            up = true;
            ++swells;
            firstSwell = swells == 1 ? i : firstSwell;
            lastSwell = i;
        } else if (up && levels[i] < -27.0) {
            up = false;
        }
        rest = levels[i] < -30.0 && swells > 0 ? rest + 1 : 0;
        if (i < lastSwell || swells < 4)
            longestRest = std::max(longestRest, rest);
    }
    EXPECT_GE(swells, 4);
    EXPECT_GE(longestRest * 50, 300u) << "no pause between the breaths";
    EXPECT_GT(firstSwell, 0u);
}

TEST(RedesignedSamples, TheGemShimmerIsSmallTonesWithoutHiss)
{
    const soundgen::Sound shimmer = Built("gemparticles22.ogg");
    // Tones below 5 kHz: nothing worth hearing in the top octave, where hiss would be.
    EXPECT_LT(ShareFrom(shimmer, 16000.0), -30.0);
    // A bed, not a few plings: steady enough to lie under the flying gems, no 50 ms far under the loudest.
    const std::vector<double> levels = Envelope(shimmer);
    EXPECT_GT(*std::min_element(levels.begin(), levels.end()), -20.0);
}

} // namespace
