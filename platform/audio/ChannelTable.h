#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioTypes.h"
#include "platform/audio/MixerChannel.h"

namespace platform::audio {
struct PcmSample;

// The mixer's loaded samples and its channels (sample channels and modules alike) by handle, one handle space
// for both. A lookup that fails records BadHandle (or IllegalType) as the calling thread's error. Not locked:
// the mixer holds its lock around every call.
class ChannelTable
{
public:
    struct Sample
    {
        std::shared_ptr<const PcmSample> pcm;
        int maxPlaybacks = 1;
        SampleOverride override = SampleOverride::None;
        std::vector<Handle> channels;

        SampleInfo Info() const;
    };

    Handle AddSample(Sample sample);
    Handle AddChannel(MixerChannel channel);
    // Frees the sample and every channel of it.
    void RemoveSample(Handle sample);
    void RemoveChannel(Handle channel);
    void Clear();

    Sample* FindSample(Handle handle);
    const Sample* FindSample(Handle handle) const;
    MixerChannel* FindChannel(Handle handle);
    const MixerChannel* FindChannel(Handle handle) const;
    // The channel of a loaded module; a sample channel fails with IllegalType.
    MixerChannel* FindMusic(Handle handle);
    const MixerChannel* FindMusic(Handle handle) const;

    // A new stopped channel of the sample, as AudioMixer::GetSampleChannel describes; kNoHandle (NoChannel) when
    // every playback is busy and none may be taken over.
    Handle NewSampleChannel(Handle sampleHandle, bool onlyNew, std::uint64_t now);
    void StopSampleChannels(const Sample& sample, std::uint64_t now);
    // The memory the decoded frames of every loaded sample take.
    std::uint64_t DecodedSampleBytes() const;

    std::map<Handle, MixerChannel>& Channels() { return m_channels; }

private:
    Handle NewHandle();

    Handle m_nextHandle = 1;
    std::map<Handle, Sample> m_samples;
    std::map<Handle, MixerChannel> m_channels;
};
} // namespace platform::audio
