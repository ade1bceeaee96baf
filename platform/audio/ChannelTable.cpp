/*
 * Looks up, creates and frees the mixer's samples and channels. A sample lists the handles of its
 * channels, and the list has to agree with m_channels: NewSampleChannel changes both together,
 * RemoveSample drops the channels along with their sample, and StopSampleChannels relies on each
 * listed handle still being there. Lookups return pointers into the maps, which hold until that
 * entry is erased. The clock value passed in as now stamps the channels, so that NewSampleChannel
 * can tell which has been idle longest.
 */
#include "platform/audio/ChannelTable.h"

#include <utility>

#include "platform/audio/MixerErrors.h"
#include "platform/audio/ModulePlayer.h"
#include "platform/audio/PcmSample.h"

namespace platform::audio {
namespace {
constexpr Handle kLastHandle = 0x7FFFFFFF;
} // namespace

// Reads through pcm without a check, so the sample must hold its decoded data.
SampleInfo ChannelTable::Sample::Info() const
{
    SampleInfo info;
    info.frequency = pcm->frequency;
    info.sourceChannels = pcm->channels;
    info.frames = pcm->Frames();
    info.maxPlaybacks = maxPlaybacks;
    return info;
}

Handle ChannelTable::AddSample(Sample sample)
{
    const Handle handle = NewHandle();
    m_samples.emplace(handle, std::move(sample));
    return handle;
}

Handle ChannelTable::AddChannel(MixerChannel channel)
{
    const Handle handle = NewHandle();
    m_channels.emplace(handle, std::move(channel));
    return handle;
}

// The handle must be known, since at() throws otherwise. The channels go first because their list
// lives in the sample.
void ChannelTable::RemoveSample(Handle sample)
{
    for (const Handle channel : m_samples.at(sample).channels)
        m_channels.erase(channel);
    m_samples.erase(sample);
}

// Leaves the samples' channel lists alone. A handle still listed by a sample would make a later
// at() on it throw.
void ChannelTable::RemoveChannel(Handle channel)
{
    m_channels.erase(channel);
}

// The handle counter runs on, so handles from before the clear are not given out again until it
// wraps.
void ChannelTable::Clear()
{
    m_channels.clear();
    m_samples.clear();
}

// Adds a channel while the sample has fewer than maxPlaybacks, otherwise frees one slot first.
// maxPlaybacks must be at least 1, because with an empty list there would be no slot to free.
Handle ChannelTable::NewSampleChannel(Handle sampleHandle, bool onlyNew, std::uint64_t now)
{
    Sample* found = FindSample(sampleHandle);
    if (found == nullptr)
        return kNoHandle;
    Sample& sample = *found;

    // Below the limit a new channel is made even when an older one is idle.
    if (int(sample.channels.size()) >= sample.maxPlaybacks) {
        // Every slot has a channel: reuse the one that has been idle longest, else take over a busy one.
        auto chosen = sample.channels.end();
        for (auto slot = sample.channels.begin(); slot != sample.channels.end(); ++slot) {
            const MixerChannel& channel = m_channels.at(*slot);
            // Paused channels count as busy. Of two stopped channels last used at 500 and 200, the
            // one at 200 is taken; on a tie the earlier slot stays.
            if (channel.state == ChannelState::Stopped &&
                (chosen == sample.channels.end() || channel.lastUsed < m_channels.at(*chosen).lastUsed))
                chosen = slot;
        }
        if (chosen == sample.channels.end()) {
            // The only failure after the lookup: nothing is idle and either the caller or the
            // sample forbids taking over. Nothing has been changed at this point.
            if (onlyNew || sample.override == SampleOverride::None) {
                Fail(AudioError::NoChannel);
                return kNoHandle;
            }
            for (auto slot = sample.channels.begin(); slot != sample.channels.end(); ++slot) {
                if (chosen == sample.channels.end()) {
                    chosen = slot;
                    continue;
                }
                const MixerChannel& candidate = m_channels.at(*slot);
                const MixerChannel& best = m_channels.at(*chosen);
                // LongestPlaying picks the earliest start, any other override the lowest current
                // volume, which may be partway through a slide. The strict comparison keeps the
                // earlier slot on a tie.
                const bool better = sample.override == SampleOverride::LongestPlaying
                                        ? candidate.startedAt < best.startedAt
                                        : candidate.volume < best.volume;
                if (better)
                    chosen = slot;
            }
        }
        // The map entry goes first, as erasing the slot invalidates chosen. The old handle is dead
        // from here on, and looking it up gives BadHandle.
        m_channels.erase(*chosen);
        sample.channels.erase(chosen);
    }

    const Handle handle = NewHandle();
    MixerChannel channel;
    channel.type = ChannelType::Sample;
    channel.sample = sampleHandle;
    // The channel shares ownership of the decoded data with the sample.
    channel.pcm = sample.pcm;
    channel.defaultFrequency = sample.pcm->frequency;
    // Only the working frequency is clamped; defaultFrequency keeps the sample's own rate.
    channel.frequency = ClampFrequency(sample.pcm->frequency);
    channel.lastUsed = now;
    m_channels.emplace(handle, std::move(channel));
    sample.channels.push_back(handle);
    return handle;
}

// Stopped channels keep their handles and slots, ready to be played again or reused.
void ChannelTable::StopSampleChannels(const Sample& sample, std::uint64_t now)
{
    for (const Handle handle : sample.channels)
        m_channels.at(handle).Stop(now);
}

// Counts each sample's data once, however many channels share it: 2000 values take 4000 bytes.
std::uint64_t ChannelTable::DecodedSampleBytes() const
{
    std::uint64_t bytes = 0;
    for (const auto& [handle, sample] : m_samples)
        if (sample.pcm)
            bytes += sample.pcm->data.size() * sizeof(std::int16_t);
    return bytes;
}

// Counts upwards and returns to 1 after kLastHandle, so 0 is never given out. Both maps are
// checked because after a wrap a low handle may still be in use. Moving on each time also keeps a
// freed handle from coming back at once.
Handle ChannelTable::NewHandle()
{
    for (;;) {
        const Handle handle = m_nextHandle;
        m_nextHandle = m_nextHandle >= kLastHandle ? 1 : m_nextHandle + 1;
        if (m_samples.count(handle) == 0 && m_channels.count(handle) == 0)
            return handle;
    }
}

ChannelTable::Sample* ChannelTable::FindSample(Handle handle)
{
    const auto found = m_samples.find(handle);
    if (found == m_samples.end()) {
        Fail(AudioError::BadHandle);
        return nullptr;
    }
    return &found->second;
}

const ChannelTable::Sample* ChannelTable::FindSample(Handle handle) const
{
    // Casting const away is sound here: the other overload changes nothing in the table, only the
    // thread's error.
    return const_cast<ChannelTable*>(this)->FindSample(handle);
}

MixerChannel* ChannelTable::FindChannel(Handle handle)
{
    const auto found = m_channels.find(handle);
    if (found == m_channels.end()) {
        Fail(AudioError::BadHandle);
        return nullptr;
    }
    return &found->second;
}

const MixerChannel* ChannelTable::FindChannel(Handle handle) const
{
    return const_cast<ChannelTable*>(this)->FindChannel(handle);
}

const MixerChannel* ChannelTable::FindMusic(Handle handle) const
{
    const MixerChannel* channel = FindChannel(handle);
    // For an unknown handle FindChannel has already recorded BadHandle, and the null is passed on
    // as it is.
    if (channel != nullptr && channel->type != ChannelType::Music) {
        Fail(AudioError::IllegalType);
        return nullptr;
    }
    return channel;
}

MixerChannel* ChannelTable::FindMusic(Handle handle)
{
    return const_cast<MixerChannel*>(std::as_const(*this).FindMusic(handle));
}
} // namespace platform::audio
