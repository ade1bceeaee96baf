#pragma once

// Reading the built sound folder for the tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/SampleDecoder.h"
#include "tools/soundgen/Synth.h"

namespace soundtest {

inline const std::filesystem::path kSoundFolder = MARROWDALE_SOUND_DIR;

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The decoded sample as the game's decoder gives it, in −1 … 1.
inline soundgen::Sound ToSound(const platform::audio::PcmSample& pcm)
{
    soundgen::Sound sound;
    sound.rate = pcm.frequency;
    for (std::size_t i = 0; i < pcm.Frames(); ++i) {
        sound.left.push_back(pcm.data[i * std::size_t(pcm.channels)] / 32768.0f);
        if (pcm.channels == 2)
            sound.right.push_back(pcm.data[i * 2 + 1] / 32768.0f);
    }
    return sound;
}

} // namespace soundtest
