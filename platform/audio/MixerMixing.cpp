// The mixer's output: every playing channel mixed into the interleaved 16-bit stereo stream, piece by
// piece, with its slides moving between the pieces.
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/ChannelMixer.h"

namespace platform::audio {
void AudioMixer::MixInto(std::int16_t* interleaved, std::size_t frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The clock and the slides stand still here too, so channels carry on where they were. The
    // buffer must still be filled, with two values per frame.
    if (!m_initialised || m_paused) {
        std::fill(interleaved, interleaved + frames * 2, std::int16_t(0));
        return;
    }
    MixLocked(interleaved, frames);
}

void AudioMixer::SkipFrames(std::size_t frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_initialised && !m_paused)
        AdvanceChannelsLocked(nullptr, frames);
}

std::uint64_t AudioMixer::GetMixedFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mixedFrames;
}

// The caller holds m_mutex, which cannot be locked twice by one thread.
void AudioMixer::MixLocked(std::int16_t* interleaved, std::size_t frames)
{
    m_accumulator.assign(frames * 2, 0.0f);
    AdvanceChannelsLocked(m_accumulator.data(), frames);
    const float master = float(m_masterVolume) / 100.0f;
    for (std::size_t i = 0; i < frames * 2; ++i) {
        // Channels add up in 16-bit scale and may exceed it. A sum of 40000 becomes 32767 at
        // master volume 100, but 20000 at 50. Clamping comes before the conversion, which could
        // not hold larger values.
        const float value = std::clamp(m_accumulator[i] * master, -32768.0f, 32767.0f);
        interleaved[i] = std::int16_t(std::lrint(value));
    }
}

void AudioMixer::AdvanceChannelsLocked(float* accumulator, std::size_t frames)
{
    const ChannelMixer mixer(m_mixedFrames, m_sampleVolume, m_musicVolume);
    for (auto& entry : m_table.Channels()) {
        MixerChannel& channel = entry.second;
        if (channel.state == ChannelState::Playing)
            mixer.Mix(channel, accumulator, frames);
        else
            channel.AdvanceSlides(frames);
    }
    // Moved on only after the loop, so that all channels of a stretch start from the same clock.
    m_mixedFrames += frames;
}
} // namespace platform::audio
