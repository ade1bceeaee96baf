// The mixer's channels: finding one for a sample, playing, pausing and stopping it, its attributes and
// their slides.
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/MixerErrors.h"
#include "platform/audio/ModulePlayer.h"
#include "platform/audio/PcmSample.h"

namespace platform::audio {
namespace {
double ClampFrequency(double frequency)
{
    return std::clamp(frequency, double(kMinFrequency), double(kMaxFrequency));
}

std::uint64_t MillisecondsToFrames(int milliseconds)
{
    return std::uint64_t(std::max(milliseconds, 0)) * kOutputRate / 1000;
}
} // namespace

Handle AudioMixer::GetSampleChannel(Handle sampleHandle, bool onlyNew)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Sample* found = FindSampleLocked(sampleHandle);
    if (found == nullptr)
        return kNoHandle;
    Sample& sample = *found;

    if (int(sample.channels.size()) >= sample.maxPlaybacks) {
        // Every slot has a channel: reuse the one that has been idle longest, else take over a busy one.
        auto chosen = sample.channels.end();
        for (auto slot = sample.channels.begin(); slot != sample.channels.end(); ++slot) {
            const Channel& channel = m_channels.at(*slot);
            if (channel.state == ChannelState::Stopped &&
                (chosen == sample.channels.end() || channel.lastUsed < m_channels.at(*chosen).lastUsed))
                chosen = slot;
        }
        if (chosen == sample.channels.end()) {
            if (onlyNew || sample.override == SampleOverride::None) {
                Fail(AudioError::NoChannel);
                return kNoHandle;
            }
            for (auto slot = sample.channels.begin(); slot != sample.channels.end(); ++slot) {
                if (chosen == sample.channels.end()) {
                    chosen = slot;
                    continue;
                }
                const Channel& candidate = m_channels.at(*slot);
                const Channel& best = m_channels.at(*chosen);
                const bool better = sample.override == SampleOverride::LongestPlaying
                                        ? candidate.startedAt < best.startedAt
                                        : candidate.volume < best.volume;
                if (better)
                    chosen = slot;
            }
        }
        m_channels.erase(*chosen);
        sample.channels.erase(chosen);
    }

    const Handle handle = NewHandleLocked();
    Channel channel;
    channel.type = ChannelType::Sample;
    channel.sample = sampleHandle;
    channel.pcm = sample.pcm;
    channel.defaultFrequency = sample.pcm->frequency;
    channel.frequency = ClampFrequency(sample.pcm->frequency);
    channel.lastUsed = m_mixedFrames;
    m_channels.emplace(handle, std::move(channel));
    sample.channels.push_back(handle);
    Succeed();
    return handle;
}

bool AudioMixer::StopSample(Handle sample)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Sample* found = FindSampleLocked(sample);
    if (found == nullptr)
        return false;
    for (const Handle handle : found->channels)
        StopLocked(m_channels.at(handle));
    Succeed();
    return true;
}

bool AudioMixer::PlayChannel(Handle handle, bool restart)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Channel* channel = FindChannelLocked(handle);
    if (channel == nullptr)
        return false;
    if (restart || channel->state == ChannelState::Stopped) {
        channel->position = 0.0;
        channel->startedAt = m_mixedFrames;
        if (channel->type == ChannelType::Music) {
            channel->module->Restart();
            channel->pending.clear();
            channel->moduleEnded = false;
        }
    }
    channel->state = ChannelState::Playing;
    channel->lastUsed = m_mixedFrames;
    Succeed();
    return true;
}

bool AudioMixer::StopChannel(Handle handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Channel* channel = FindChannelLocked(handle);
    if (channel == nullptr)
        return false;
    StopLocked(*channel);
    Succeed();
    return true;
}

bool AudioMixer::PauseChannel(Handle handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Channel* channel = FindChannelLocked(handle);
    if (channel == nullptr)
        return false;
    if (channel->state != ChannelState::Playing)
        return Fail(AudioError::NoPlay);
    channel->state = ChannelState::Paused;
    Succeed();
    return true;
}

ChannelState AudioMixer::IsChannelActive(Handle handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Channel* channel = FindChannelLocked(handle);
    if (channel == nullptr)
        return ChannelState::Stopped;
    Succeed();
    return channel->state;
}

bool AudioMixer::SetChannelAttributes(Handle handle, int frequency, int volume, int pan)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Channel* channel = FindChannelLocked(handle);
    if (channel == nullptr)
        return false;
    if (frequency >= 0) {
        channel->frequency = ClampFrequency(frequency == kDefaultFrequency ? channel->defaultFrequency : frequency);
        channel->frequencySlide.active = false;
    }
    if (volume >= 0) {
        channel->volume = std::min(volume, 100);
        channel->volumeSlide.active = false;
    }
    if (pan >= -100) {
        channel->pan = std::min(pan, 100);
        channel->panSlide.active = false;
    }
    Succeed();
    return true;
}

std::optional<ChannelAttributes> AudioMixer::GetChannelAttributes(Handle handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Channel* channel = FindChannelLocked(handle);
    if (channel == nullptr)
        return std::nullopt;
    ChannelAttributes attributes;
    attributes.frequency = int(std::lround(channel->frequency));
    attributes.volume = int(std::lround(channel->volume));
    attributes.pan = int(std::lround(channel->pan));
    Succeed();
    return attributes;
}

bool AudioMixer::SlideChannelAttributes(Handle handle, int frequency, int volume, int pan, int timeMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Channel* channel = FindChannelLocked(handle);
    if (channel == nullptr)
        return false;
    const std::uint64_t frames = MillisecondsToFrames(timeMs);
    const auto start = [frames](Slide& slide, double& value, double target) {
        slide.active = frames > 0;
        slide.from = value;
        slide.to = target;
        slide.total = frames;
        slide.elapsed = 0;
        if (frames == 0)
            value = target;
    };
    if (frequency > 0)
        start(channel->frequencySlide, channel->frequency, ClampFrequency(frequency));
    if (volume >= 0)
        start(channel->volumeSlide, channel->volume, std::min(volume, 100));
    if (pan >= -100)
        start(channel->panSlide, channel->pan, std::min(pan, 100));
    Succeed();
    return true;
}

bool AudioMixer::IsChannelSliding(Handle handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Channel* channel = FindChannelLocked(handle);
    if (channel == nullptr)
        return false;
    Succeed();
    return channel->frequencySlide.active || channel->volumeSlide.active || channel->panSlide.active;
}

bool AudioMixer::SetChannelLooping(Handle handle, bool loop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Channel* channel = FindChannelLocked(handle);
    if (channel == nullptr)
        return false;
    channel->looping = loop;
    if (channel->module)
        channel->module->SetLooping(loop);
    Succeed();
    return true;
}

std::optional<ChannelInfo> AudioMixer::GetChannelInfo(Handle handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Channel* channel = FindChannelLocked(handle);
    if (channel == nullptr)
        return std::nullopt;
    ChannelInfo info;
    info.type = channel->type;
    info.defaultFrequency = channel->defaultFrequency;
    info.sourceChannels = channel->pcm ? channel->pcm->channels : 2;
    info.looping = channel->looping;
    info.sample = channel->sample;
    Succeed();
    return info;
}

std::optional<std::uint64_t> AudioMixer::GetSamplePosition(Handle handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Channel* channel = FindChannelLocked(handle);
    if (channel == nullptr)
        return std::nullopt;
    if (channel->type != ChannelType::Sample) {
        Fail(AudioError::IllegalType);
        return std::nullopt;
    }
    Succeed();
    return std::uint64_t(channel->position);
}
} // namespace platform::audio
