#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioTypes.h"

namespace platform::audio {
// Decoded sound at its own rate: interleaved signed 16-bit frames of one or two channels.
struct PcmSample
{
    int frequency = 0;
    int channels = 0;
    std::vector<std::int16_t> data;

    std::size_t Frames() const { return channels > 0 ? data.size() / std::size_t(channels) : 0; }
};

// Either a decoded sample or the reason there is none (error is Ok exactly when the sample is usable).
struct DecodedSample
{
    PcmSample pcm;
    AudioError error = AudioError::Ok;
    std::string message;

    bool Ok() const { return error == AudioError::Ok; }
    static DecodedSample Failure(AudioError error, std::string message)
    {
        DecodedSample result;
        result.error = error;
        result.message = std::move(message);
        return result;
    }
};

// Limits that keep a hostile file from asking for unbounded memory: about ten minutes at 48 kHz.
constexpr std::size_t kMaxSampleFrames = std::size_t(48000) * 60 * 10;
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 192000;
} // namespace platform::audio
