/*
 * Holds the rules for how a channel starts, stops and changes its attributes. Play, Stop and
 * SetAttributes act at once, while StartSlides only notes a start, a target and a length, and
 * AdvanceSlides later moves the value as mixed frames pass. The frequency, volume and pan fields
 * therefore hold the current value at any moment, sliding or not. The now arguments are stored for
 * ChannelTable, which compares them when it needs to reuse a channel.
 */
#include "platform/audio/MixerChannel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/ModulePlayer.h"
#include "platform/audio/PcmSample.h"

namespace platform::audio {
namespace {
// Negative times count as 0 and the result is rounded down. At an output rate of 44100, 250 ms
// gives 11025 frames. Widening to 64 bits first keeps long times from overflowing.
std::uint64_t MillisecondsToFrames(int milliseconds)
{
    return std::uint64_t(std::max(milliseconds, 0)) * kOutputRate / 1000;
}
} // namespace

double ClampFrequency(double frequency)
{
    return std::clamp(frequency, double(kMinFrequency), double(kMaxFrequency));
}

// Defaulted here and not in the header, where ModulePlayer is only declared and a unique_ptr to it
// could not be destroyed.
MixerChannel::MixerChannel() = default;
MixerChannel::~MixerChannel() = default;
MixerChannel::MixerChannel(MixerChannel&&) noexcept = default;
MixerChannel& MixerChannel::operator=(MixerChannel&&) noexcept = default;

// Needs a module that is not null. The loop flag goes both to the module, which acts on it while
// rendering, and to the channel, which reports it in Info.
MixerChannel MixerChannel::ForModule(std::unique_ptr<ModulePlayer> module, MusicFlags flags)
{
    module->SetLooping(flags.loop);
    module->SetVolumeRamping(flags.volumeRamping);

    MixerChannel channel;
    channel.type = ChannelType::Music;
    channel.module = std::move(module);
    channel.looping = flags.loop;
    channel.defaultFrequency = kOutputRate;
    channel.frequency = kOutputRate;
    return channel;
}

// Sliding attributes stay at the value they had reached. A module is not rewound here; Play does
// that, because it finds the channel stopped.
void MixerChannel::Stop(std::uint64_t now)
{
    state = ChannelState::Stopped;
    position = 0.0;
    frequencySlide.active = false;
    volumeSlide.active = false;
    panSlide.active = false;
    lastUsed = now;
}

void MixerChannel::Play(bool restart, std::uint64_t now)
{
    // A paused channel without restart skips this, so it keeps its position and its original
    // startedAt.
    if (restart || state == ChannelState::Stopped) {
        position = 0.0;
        startedAt = now;
        if (type == ChannelType::Music) {
            module->Restart();
            // Frames rendered before the restart would otherwise be heard first, since position
            // counts from the start of pending.
            pending.clear();
            moduleEnded = false;
        }
    }
    state = ChannelState::Playing;
    lastUsed = now;
}

// A negative frequency or volume, or a pan below -100, leaves that attribute and its slide alone.
// A value that is set ends the slide, which would overwrite it at the next AdvanceSlides. Values
// above the range are cut, so a volume of 150 becomes 100.
void MixerChannel::SetAttributes(int newFrequency, int newVolume, int newPan)
{
    if (newFrequency >= 0) {
        frequency = ClampFrequency(newFrequency == kDefaultFrequency ? defaultFrequency : newFrequency);
        frequencySlide.active = false;
    }
    if (newVolume >= 0) {
        volume = std::min(newVolume, 100);
        volumeSlide.active = false;
    }
    if (newPan >= -100) {
        pan = std::min(newPan, 100);
        panSlide.active = false;
    }
}

ChannelAttributes MixerChannel::Attributes() const
{
    ChannelAttributes attributes;
    attributes.frequency = int(std::lround(frequency));
    attributes.volume = int(std::lround(volume));
    attributes.pan = int(std::lround(pan));
    return attributes;
}

// A slide starts from the current value, so one that replaces a running slide carries on without a
// jump. With no frames to slide over, the target is set at once and no slide stays active. Unlike
// in SetAttributes, a frequency of 0 changes nothing.
void MixerChannel::StartSlides(int newFrequency, int newVolume, int newPan, int timeMs)
{
    const std::uint64_t frames = MillisecondsToFrames(timeMs);
    const auto start = [frames](MixerSlide& slide, double& value, double target) {
        slide.active = frames > 0;
        slide.from = value;
        slide.to = target;
        slide.total = frames;
        slide.elapsed = 0;
        if (frames == 0)
            value = target;
    };
    if (newFrequency > 0)
        start(frequencySlide, frequency, ClampFrequency(newFrequency));
    if (newVolume >= 0)
        start(volumeSlide, volume, std::min(newVolume, 100));
    if (newPan >= -100)
        start(panSlide, pan, std::min(newPan, 100));
}

bool MixerChannel::IsSliding() const
{
    return frequencySlide.active || volumeSlide.active || panSlide.active;
}

void MixerChannel::SetLooping(bool loop)
{
    looping = loop;
    if (module)
        module->SetLooping(loop);
}

ChannelInfo MixerChannel::Info() const
{
    ChannelInfo info;
    info.type = type;
    info.defaultFrequency = defaultFrequency;
    // A channel without pcm is a module, which is rendered in stereo.
    info.sourceChannels = pcm ? pcm->channels : 2;
    info.looping = looping;
    info.sample = sample;
    return info;
}

// Works out each value from the slide's two ends instead of adding steps, so rounding errors do
// not build up. A volume going from 100 to 0 over 1000 frames is 75 after 250. Going past the end
// stops exactly on the target. An active slide has a total above 0, so the division is sound.
void MixerChannel::AdvanceSlides(std::uint64_t frames)
{
    const auto advance = [frames](MixerSlide& slide, double& value) {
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
    advance(frequencySlide, frequency);
    advance(volumeSlide, volume);
    advance(panSlide, pan);
}
} // namespace platform::audio
