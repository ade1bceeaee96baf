#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::audio {
struct MixerChannel;

// Mixes one stretch of playing channels, piece by piece, with their slides moving between the pieces. Made for
// one stretch: it holds the mixer's clock at its start and the group volumes.
class ChannelMixer
{
public:
    ChannelMixer(std::uint64_t now, int sampleVolume, int musicVolume);

    // Adds `frames` frames of the channel to the interleaved accumulator. A null accumulator lets the
    // channel's time pass without mixing it.
    void Mix(MixerChannel& channel, float* accumulator, std::size_t frames) const;

private:
    std::size_t MixSamplePiece(MixerChannel& channel, float* out, std::size_t frames, float leftStart, float rightStart,
                               float leftEnd, float rightEnd, double step) const;
    std::size_t MixModulePiece(MixerChannel& channel, float* out, std::size_t frames, float leftStart, float rightStart,
                               float leftEnd, float rightEnd, double step) const;
    std::size_t SkipSamplePiece(MixerChannel& channel, std::size_t frames, double step) const;
    std::size_t SkipModulePiece(MixerChannel& channel, std::size_t frames, double step) const;
    void GainsOf(const MixerChannel& channel, float& left, float& right) const;

    std::uint64_t m_now;
    int m_sampleVolume;
    int m_musicVolume;
};
} // namespace platform::audio
