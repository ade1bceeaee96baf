// The mixing of a stretch of one channel: the samples' and modules' frames interpolated at the channel's
// frequency, with the gains ramped across each piece.
#include "platform/audio/ChannelMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/MixerChannel.h"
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

ChannelMixer::ChannelMixer(std::uint64_t now, int sampleVolume, int musicVolume)
    : m_now(now), m_sampleVolume(sampleVolume), m_musicVolume(musicVolume)
{
}

// Cuts the stretch into pieces and hands each to the mix or skip function for the channel's type.
// Mixing adds to the accumulator, so earlier channels' sound stays in it; with a null accumulator
// only positions and slides move. The loop ends early once a piece stops the channel.
void ChannelMixer::Mix(MixerChannel& channel, float* accumulator, std::size_t frames) const
{
    std::size_t done = 0;
    while (done < frames && channel.state == ChannelState::Playing) {
        // Unheard, only a sliding frequency needs short pieces: the gains do not matter.
        const bool wholeRest = accumulator == nullptr && !channel.frequencySlide.active;
        // 150 frames are mixed as 64, 64 and 22; unheard and without a frequency slide they pass
        // as one piece of 150.
        const std::size_t piece = wholeRest ? frames - done : std::min(kMixPiece, frames - done);
        float leftStart, rightStart, leftEnd, rightEnd;
        // The order matters: the starting gains and the step are read before the slides move and
        // the end gains after, so each piece's ramp ends at the gain where the next one begins.
        // The step stays constant within a piece; 22050 Hz gives 0.5 source frames per output
        // frame.
        GainsOf(channel, leftStart, rightStart);
        const double step = channel.frequency / double(kOutputRate);
        channel.AdvanceSlides(piece);
        GainsOf(channel, leftEnd, rightEnd);
        if (accumulator == nullptr && channel.type == ChannelType::Sample)
            SkipSamplePiece(channel, piece, step);
        else if (accumulator == nullptr)
            SkipModulePiece(channel, piece, step);
        else if (channel.type == ChannelType::Sample)
            MixSamplePiece(channel, accumulator + done * 2, piece, leftStart, rightStart, leftEnd, rightEnd, step);
        else
            MixModulePiece(channel, accumulator + done * 2, piece, leftStart, rightStart, leftEnd, rightEnd, step);
        // Counts the full piece even if the channel ended inside it, because its slides have
        // already advanced by that much.
        done += piece;
    }
    // A channel that is not playing still has its slides run for the rest of the stretch, so they
    // finish on time.
    if (done < frames)
        channel.AdvanceSlides(frames - done);
    if (channel.state == ChannelState::Stopped)
        channel.lastUsed = m_now + frames;
}

// Adds one piece by linear interpolation between neighbouring frames and returns how many output
// frames it produced, the final one included. The position must lie inside the sample on entry,
// since the first read is not checked.
std::size_t ChannelMixer::MixSamplePiece(MixerChannel& channel, float* out, std::size_t frames, float leftStart,
                                         float rightStart, float leftEnd, float rightEnd, double step) const
{
    const PcmSample& pcm = *channel.pcm;
    const std::size_t total = pcm.Frames();
    const std::int16_t* data = pcm.data.data();
    const bool stereo = pcm.channels == 2;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto at = std::size_t(channel.position);
        const double fraction = channel.position - double(at);
        // At position 99.5 of a 100-frame sample, a looping channel blends frame 99 with frame 0
        // for a seamless wrap; otherwise frame 99 is blended with itself, which avoids reading
        // past the end.
        std::size_t next = at + 1;
        if (next >= total)
            next = channel.looping ? 0 : at;
        // Stays below 1 (63/64 on the last frame of a full piece), so the end gain is first
        // reached by the next piece.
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
                channel.Stop(m_now);
                return i + 1;
            }
            // The remainder keeps the fraction and copes with a step longer than the sample: with
            // 1 frame, position 2.25 becomes 0.25.
            channel.position = std::fmod(channel.position, double(total));
        }
    }
    return frames;
}

// pending holds rendered stereo frames not yet used up, and position counts from its start. From
// position 0.5 at step 1, 64 frames need 66 rendered; afterwards 64 are dropped, and 2 frames and
// position 0.5 carry over.
std::size_t ChannelMixer::MixModulePiece(MixerChannel& channel, float* out, std::size_t frames, float leftStart,
                                         float rightStart, float leftEnd, float rightEnd, double step) const
{
    // Render what this piece reads, plus the frame after it for the interpolation.
    const std::size_t needed = std::size_t(channel.position + step * double(frames)) + 2;
    std::size_t available = channel.pending.size() / 2;
    if (available < needed && !channel.moduleEnded) {
        channel.pending.resize(needed * 2);
        const std::size_t got = channel.module->Render(channel.pending.data() + available * 2, needed - available);
        // A short render marks the end of the module, so nothing more is requested; the frames
        // already pending still play out.
        if (got < needed - available)
            channel.moduleEnded = true;
        available += got;
        // Cuts off the part Render did not fill, which would otherwise count as playable silence.
        channel.pending.resize(available * 2);
    }

    std::size_t i = 0;
    for (; i < frames; ++i) {
        const auto at = std::size_t(channel.position);
        if (at >= available) {
            channel.Stop(m_now);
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
        // After the module's end the position can pass the last pending frame, so the count is
        // capped to keep the erase in range. The excess stays in position, and the next piece
        // stops the channel at once.
        const auto consumed = std::min(std::size_t(channel.position), available);
        channel.pending.erase(channel.pending.begin(), channel.pending.begin() + std::ptrdiff_t(consumed * 2));
        channel.position -= double(consumed);
    }
    return i;
}

std::size_t ChannelMixer::SkipSamplePiece(MixerChannel& channel, std::size_t frames, double step) const
{
    // Stepped frame by frame as MixSamplePiece does, so a sample ends on the same frame either way.
    const auto total = double(channel.pcm->Frames());
    for (std::size_t i = 0; i < frames; ++i) {
        // Repeated addition can round differently from a single multiplication by frames, which
        // could shift the end by a frame.
        channel.position += step;
        if (channel.position >= total) {
            if (!channel.looping) {
                channel.Stop(m_now);
                return i + 1;
            }
            channel.position = std::fmod(channel.position, total);
        }
    }
    return frames;
}

// Moves in one jump, using up pending before asking the module to skip. With 2 frames pending,
// position 0.5 and step 1, 64 frames lead to 64.5: the module skips 62 and position becomes 0.5.
std::size_t ChannelMixer::SkipModulePiece(MixerChannel& channel, std::size_t frames, double step) const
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
    // The ended flag is tested first, so a module that has run out is not asked to skip again.
    if (channel.moduleEnded || channel.module->Skip(missing) < missing) {
        channel.moduleEnded = true;
        channel.Stop(m_now);
        return frames;
    }
    channel.position = end - double(wanted);
    return frames;
}

// Volume 50 with group volume 80 gives 0.4; pan 25 then lowers the left side to 0.3 and leaves the
// right at 0.4. The master volume is not part of these gains.
void ChannelMixer::GainsOf(const MixerChannel& channel, float& left, float& right) const
{
    const int group = channel.type == ChannelType::Sample ? m_sampleVolume : m_musicVolume;
    const float gain = float(channel.volume / 100.0) * (float(group) / 100.0f);
    // Pan is a balance: the far side is turned down, the near side stays at full gain.
    left = channel.pan > 0.0 ? gain * float((100.0 - channel.pan) / 100.0) : gain;
    right = channel.pan < 0.0 ? gain * float((100.0 + channel.pan) / 100.0) : gain;
}
} // namespace platform::audio
