// The mixer's channels: finding one for a sample, playing, pausing and stopping it, its attributes and
// their slides.
#include "platform/audio/AudioMixer.h"

#include "platform/audio/MixerErrors.h"

namespace platform::audio {
// The channel comes back stopped and is heard only after PlayChannel. A busy channel may lose its
// handle to make room, unless onlyNew is set.
Handle AudioMixer::GetSampleChannel(Handle sampleHandle, bool onlyNew)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Handle handle = m_table.NewSampleChannel(sampleHandle, onlyNew, m_mixedFrames);
    // The table has already recorded why it failed, and calling Succeed here would wipe that out.
    // The lookups below return early for the same reason.
    if (handle == kNoHandle)
        return kNoHandle;
    Succeed();
    return handle;
}

// The sample's channels stay allocated and their handles stay valid.
bool AudioMixer::StopSample(Handle sample)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ChannelTable::Sample* found = m_table.FindSample(sample);
    if (found == nullptr)
        return false;
    m_table.StopSampleChannels(*found, m_mixedFrames);
    Succeed();
    return true;
}

// Playing a channel that already plays, without restart, only renews its lastUsed stamp.
bool AudioMixer::PlayChannel(Handle handle, bool restart)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    MixerChannel* channel = m_table.FindChannel(handle);
    if (channel == nullptr)
        return false;
    channel->Play(restart, m_mixedFrames);
    Succeed();
    return true;
}

// Stopping an already stopped channel succeeds too, and makes it the most recently used, so the
// last idle one to be reused.
bool AudioMixer::StopChannel(Handle handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    MixerChannel* channel = m_table.FindChannel(handle);
    if (channel == nullptr)
        return false;
    channel->Stop(m_mixedFrames);
    Succeed();
    return true;
}

bool AudioMixer::PauseChannel(Handle handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    MixerChannel* channel = m_table.FindChannel(handle);
    if (channel == nullptr)
        return false;
    // Only a playing channel can be paused; a stopped or already paused one gives NoPlay.
    if (channel->state != ChannelState::Playing)
        return Fail(AudioError::NoPlay);
    // Position and slides are kept, and the slides go on moving while the channel is paused,
    // because AdvanceChannelsLocked also advances channels that do not play.
    channel->state = ChannelState::Paused;
    Succeed();
    return true;
}

// Stopped is also the answer for an unknown handle; the thread's last error tells the two apart.
ChannelState AudioMixer::IsChannelActive(Handle handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const MixerChannel* channel = m_table.FindChannel(handle);
    if (channel == nullptr)
        return ChannelState::Stopped;
    Succeed();
    return channel->state;
}

// The values are not checked here: MixerChannel skips or cuts those out of range, and the call
// still succeeds.
bool AudioMixer::SetChannelAttributes(Handle handle, int frequency, int volume, int pan)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    MixerChannel* channel = m_table.FindChannel(handle);
    if (channel == nullptr)
        return false;
    channel->SetAttributes(frequency, volume, pan);
    Succeed();
    return true;
}

// During a slide this gives the value reached so far, rounded to whole numbers.
std::optional<ChannelAttributes> AudioMixer::GetChannelAttributes(Handle handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const MixerChannel* channel = m_table.FindChannel(handle);
    if (channel == nullptr)
        return std::nullopt;
    Succeed();
    return channel->Attributes();
}

// Returns at once. The slide moves only as frames are mixed or skipped, so it stands still while
// the whole mixer is paused.
bool AudioMixer::SlideChannelAttributes(Handle handle, int frequency, int volume, int pan, int timeMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    MixerChannel* channel = m_table.FindChannel(handle);
    if (channel == nullptr)
        return false;
    channel->StartSlides(frequency, volume, pan, timeMs);
    Succeed();
    return true;
}

// False means either no active slide or an unknown handle, which also leaves BadHandle as the last
// error.
bool AudioMixer::IsChannelSliding(Handle handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const MixerChannel* channel = m_table.FindChannel(handle);
    if (channel == nullptr)
        return false;
    Succeed();
    return channel->IsSliding();
}

// Takes effect on a playing channel too, as a module is told straight away.
bool AudioMixer::SetChannelLooping(Handle handle, bool loop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    MixerChannel* channel = m_table.FindChannel(handle);
    if (channel == nullptr)
        return false;
    channel->SetLooping(loop);
    Succeed();
    return true;
}

std::optional<ChannelInfo> AudioMixer::GetChannelInfo(Handle handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const MixerChannel* channel = m_table.FindChannel(handle);
    if (channel == nullptr)
        return std::nullopt;
    Succeed();
    return channel->Info();
}

// Gives whole frames of the sample, dropping the fraction: 1234.9 is reported as 1234.
std::optional<std::uint64_t> AudioMixer::GetSamplePosition(Handle handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const MixerChannel* channel = m_table.FindChannel(handle);
    if (channel == nullptr)
        return std::nullopt;
    // A module's position counts within its pending frames and says nothing about the place in the
    // song.
    if (channel->type != ChannelType::Sample) {
        Fail(AudioError::IllegalType);
        return std::nullopt;
    }
    Succeed();
    return std::uint64_t(channel->position);
}
} // namespace platform::audio
