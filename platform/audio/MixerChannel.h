#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioTypes.h"

namespace platform::audio {
class ModulePlayer;
struct PcmSample;

// An attribute moving linearly from one value to another over a number of mixed frames.
struct MixerSlide
{
    bool active = false;
    double from = 0.0;
    double to = 0.0;
    std::uint64_t total = 0;
    std::uint64_t elapsed = 0;
};

// One channel of the mixer: a playback of a sample, or a loaded module (its own channel), with its attributes
// and their slides. Times are the mixer's clock in mixed frames.
struct MixerChannel
{
    MixerChannel();
    ~MixerChannel();
    MixerChannel(MixerChannel&&) noexcept;
    MixerChannel& operator=(MixerChannel&&) noexcept;

    // The channel of a loaded module, stopped.
    static MixerChannel ForModule(std::unique_ptr<ModulePlayer> module, MusicFlags flags);

    // Stopped, rewound and every slide ended.
    void Stop(std::uint64_t now);
    // Starts or resumes; a stopped channel, or a restart, plays from the beginning.
    void Play(bool restart, std::uint64_t now);
    // As AudioMixer::SetChannelAttributes and SlideChannelAttributes.
    void SetAttributes(int newFrequency, int newVolume, int newPan);
    void StartSlides(int newFrequency, int newVolume, int newPan, int timeMs);
    ChannelAttributes Attributes() const;
    bool IsSliding() const;
    void SetLooping(bool loop);
    ChannelInfo Info() const;
    void AdvanceSlides(std::uint64_t frames);

    ChannelType type = ChannelType::Sample;
    Handle sample = kNoHandle;
    std::shared_ptr<const PcmSample> pcm;
    std::unique_ptr<ModulePlayer> module;
    // Module frames rendered but not yet consumed, interleaved; position counts from their start.
    std::vector<float> pending;
    bool moduleEnded = false;
    int positionScaler = 1;

    ChannelState state = ChannelState::Stopped;
    double position = 0.0;
    int defaultFrequency = kOutputRate;
    double frequency = kOutputRate;
    double volume = 100.0;
    double pan = 0.0;
    MixerSlide frequencySlide;
    MixerSlide volumeSlide;
    MixerSlide panSlide;
    bool looping = false;
    std::uint64_t startedAt = 0;
    std::uint64_t lastUsed = 0;
};

// Clamped to kMinFrequency … kMaxFrequency.
double ClampFrequency(double frequency);
} // namespace platform::audio
