// The mixer's output: every playing channel mixed into the interleaved 16-bit stereo stream, piece by
// piece, with its slides moving between the pieces.
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/ModulePlayer.h"
#include "platform/audio/PcmSample.h"

namespace platform::audio {
namespace {
// Channels are mixed in pieces of this many frames; attributes and slides move between pieces and the gain is
// ramped across each piece, so a slide has no audible steps.
constexpr std::size_t kMixPiece = 64;
// Modules render in −1 … 1; samples are mixed in 16-bit units.
constexpr float kModuleScale = 32768.0f;
} // namespace

void AudioMixer::MixInto(std::int16_t* interleaved, std::size_t frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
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

void AudioMixer::MixLocked(std::int16_t* interleaved, std::size_t frames)
{
    m_accumulator.assign(frames * 2, 0.0f);
    AdvanceChannelsLocked(m_accumulator.data(), frames);
    const float master = float(m_masterVolume) / 100.0f;
    for (std::size_t i = 0; i < frames * 2; ++i) {
        const float value = std::clamp(m_accumulator[i] * master, -32768.0f, 32767.0f);
        interleaved[i] = std::int16_t(std::lrint(value));
    }
}

void AudioMixer::AdvanceChannelsLocked(float* accumulator, std::size_t frames)
{
    for (auto& entry : m_channels) {
        Channel& channel = entry.second;
        if (channel.state == ChannelState::Playing)
            MixChannelLocked(channel, accumulator, frames);
        else
            AdvanceSlides(channel, frames);
    }
    m_mixedFrames += frames;
}

void AudioMixer::MixChannelLocked(Channel& channel, float* accumulator, std::size_t frames)
{
    std::size_t done = 0;
    while (done < frames && channel.state == ChannelState::Playing) {
        // Unheard, only a sliding frequency needs short pieces: the gains do not matter.
        const bool wholeRest = accumulator == nullptr && !channel.frequencySlide.active;
        const std::size_t piece = wholeRest ? frames - done : std::min(kMixPiece, frames - done);
        float leftStart, rightStart, leftEnd, rightEnd;
        GainsOf(channel, leftStart, rightStart);
        const double step = channel.frequency / double(kOutputRate);
        AdvanceSlides(channel, piece);
        GainsOf(channel, leftEnd, rightEnd);
        if (accumulator == nullptr && channel.type == ChannelType::Sample)
            SkipSamplePiece(channel, piece, step);
        else if (accumulator == nullptr)
            SkipModulePiece(channel, piece, step);
        else if (channel.type == ChannelType::Sample)
            MixSamplePiece(channel, accumulator + done * 2, piece, leftStart, rightStart, leftEnd, rightEnd, step);
        else
            MixModulePiece(channel, accumulator + done * 2, piece, leftStart, rightStart, leftEnd, rightEnd, step);
        done += piece;
    }
    if (done < frames)
        AdvanceSlides(channel, frames - done);
    if (channel.state == ChannelState::Stopped)
        channel.lastUsed = m_mixedFrames + frames;
}

std::size_t AudioMixer::MixSamplePiece(Channel& channel, float* out, std::size_t frames, float leftStart,
                                       float rightStart, float leftEnd, float rightEnd, double step)
{
    const PcmSample& pcm = *channel.pcm;
    const std::size_t total = pcm.Frames();
    const std::int16_t* data = pcm.data.data();
    const bool stereo = pcm.channels == 2;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto at = std::size_t(channel.position);
        const double fraction = channel.position - double(at);
        std::size_t next = at + 1;
        if (next >= total)
            next = channel.looping ? 0 : at;
        const float t = float(i) / float(frames);
        const float leftGain = leftStart + (leftEnd - leftStart) * t;
        const float rightGain = rightStart + (rightEnd - rightStart) * t;
        float left, right;
        if (stereo) {
            left = float(data[at * 2] + (data[next * 2] - data[at * 2]) * fraction);
            right = float(data[at * 2 + 1] + (data[next * 2 + 1] - data[at * 2 + 1]) * fraction);
        } else {
            left = right = float(data[at] + (data[next] - data[at]) * fraction);
        }
        out[i * 2] += left * leftGain;
        out[i * 2 + 1] += right * rightGain;

        channel.position += step;
        if (channel.position >= double(total)) {
            if (!channel.looping) {
                StopLocked(channel);
                return i + 1;
            }
            channel.position = std::fmod(channel.position, double(total));
        }
    }
    return frames;
}

std::size_t AudioMixer::MixModulePiece(Channel& channel, float* out, std::size_t frames, float leftStart,
                                       float rightStart, float leftEnd, float rightEnd, double step)
{
    // Render what this piece reads, plus the frame after it for the interpolation.
    const std::size_t needed = std::size_t(channel.position + step * double(frames)) + 2;
    std::size_t available = channel.pending.size() / 2;
    if (available < needed && !channel.moduleEnded) {
        channel.pending.resize(needed * 2);
        const std::size_t got = channel.module->Render(channel.pending.data() + available * 2, needed - available);
        if (got < needed - available)
            channel.moduleEnded = true;
        available += got;
        channel.pending.resize(available * 2);
    }

    std::size_t i = 0;
    for (; i < frames; ++i) {
        const auto at = std::size_t(channel.position);
        if (at >= available) {
            StopLocked(channel);
            break;
        }
        const std::size_t next = at + 1 < available ? at + 1 : at;
        const float fraction = float(channel.position - double(at));
        const float* here = channel.pending.data() + at * 2;
        const float* there = channel.pending.data() + next * 2;
        const float t = float(i) / float(frames);
        const float leftGain = (leftStart + (leftEnd - leftStart) * t) * kModuleScale;
        const float rightGain = (rightStart + (rightEnd - rightStart) * t) * kModuleScale;
        out[i * 2] += (here[0] + (there[0] - here[0]) * fraction) * leftGain;
        out[i * 2 + 1] += (here[1] + (there[1] - here[1]) * fraction) * rightGain;
        channel.position += step;
    }
    if (channel.state != ChannelState::Stopped) {
        const auto consumed = std::min(std::size_t(channel.position), available);
        channel.pending.erase(channel.pending.begin(), channel.pending.begin() + std::ptrdiff_t(consumed * 2));
        channel.position -= double(consumed);
    }
    return i;
}

std::size_t AudioMixer::SkipSamplePiece(Channel& channel, std::size_t frames, double step)
{
    // Stepped frame by frame as MixSamplePiece does, so a sample ends on the same frame either way.
    const auto total = double(channel.pcm->Frames());
    for (std::size_t i = 0; i < frames; ++i) {
        channel.position += step;
        if (channel.position >= total) {
            if (!channel.looping) {
                StopLocked(channel);
                return i + 1;
            }
            channel.position = std::fmod(channel.position, total);
        }
    }
    return frames;
}

std::size_t AudioMixer::SkipModulePiece(Channel& channel, std::size_t frames, double step)
{
    const double end = channel.position + step * double(frames);
    const std::size_t available = channel.pending.size() / 2;
    const auto wanted = std::size_t(end);
    if (wanted < available) {
        channel.pending.erase(channel.pending.begin(), channel.pending.begin() + std::ptrdiff_t(wanted * 2));
        channel.position = end - double(wanted);
        return frames;
    }
    channel.pending.clear();
    const std::size_t missing = wanted - available;
    if (channel.moduleEnded || channel.module->Skip(missing) < missing) {
        channel.moduleEnded = true;
        StopLocked(channel);
        return frames;
    }
    channel.position = end - double(wanted);
    return frames;
}

void AudioMixer::GainsOf(const Channel& channel, float& left, float& right) const
{
    const int group = channel.type == ChannelType::Sample ? m_sampleVolume : m_musicVolume;
    const float gain = float(channel.volume / 100.0) * (float(group) / 100.0f);
    // Pan is a balance: the far side is turned down, the near side stays at full gain.
    left = channel.pan > 0.0 ? gain * float((100.0 - channel.pan) / 100.0) : gain;
    right = channel.pan < 0.0 ? gain * float((100.0 + channel.pan) / 100.0) : gain;
}

void AudioMixer::AdvanceSlides(Channel& channel, std::uint64_t frames)
{
    const auto advance = [frames](Slide& slide, double& value) {
        if (!slide.active)
            return;
        slide.elapsed = std::min(slide.total, slide.elapsed + frames);
        if (slide.elapsed >= slide.total) {
            value = slide.to;
            slide.active = false;
            return;
        }
        value = slide.from + (slide.to - slide.from) * double(slide.elapsed) / double(slide.total);
    };
    advance(channel.frequencySlide, channel.frequency);
    advance(channel.volumeSlide, channel.volume);
    advance(channel.panSlide, channel.pan);
}
} // namespace platform::audio
