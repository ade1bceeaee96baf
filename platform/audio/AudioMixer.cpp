#include "platform/audio/AudioMixer.h"

#include <utility>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/ModulePlayer.h"
#include "platform/audio/PcmSample.h"
#include "platform/audio/SampleDecoder.h"

namespace platform::audio {
namespace {
// Channels are mixed in pieces of this many frames; attributes and slides move between pieces and the gain is
// ramped across each piece, so a slide has no audible steps.
constexpr std::size_t kMixPiece = 64;
constexpr Handle kLastHandle = 0x7FFFFFFF;
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(256) << 20;
constexpr int kMaxPlaybacks = 65535;
constexpr int kMaxPositionScaler = 256;
// Modules render in −1 … 1; samples are mixed in 16-bit units.
constexpr float kModuleScale = 32768.0f;

struct ErrorState
{
    AudioError code = AudioError::Ok;
    std::string message;
};
thread_local ErrorState t_error;

bool Fail(AudioError code, std::string message = std::string())
{
    t_error.code = code;
    t_error.message = message.empty() ? DescribeError(code) : std::move(message);
    return false;
}

void Succeed()
{
    t_error.code = AudioError::Ok;
    t_error.message.clear();
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return Fail(AudioError::FileOpen, "cannot open " + path + ": " + error.message());
    if (size > kMaxFileBytes)
        return Fail(AudioError::Memory, path + " is too large");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(AudioError::FileOpen, "cannot open " + path);
    bytes.resize(std::size_t(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return Fail(AudioError::FileOpen, "cannot read " + path);
    return true;
}

double ClampFrequency(double frequency)
{
    return std::clamp(frequency, double(kMinFrequency), double(kMaxFrequency));
}

std::uint64_t MillisecondsToFrames(int milliseconds)
{
    return std::uint64_t(std::max(milliseconds, 0)) * kOutputRate / 1000;
}
} // namespace

AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer()
{
    Free();
}

AudioMixer& AudioMixer::Shared()
{
    static AudioMixer mixer;
    return mixer;
}

AudioError AudioMixer::GetLastError()
{
    return t_error.code;
}

std::string AudioMixer::GetLastErrorMessage()
{
    return t_error.code == AudioError::Ok ? std::string() : t_error.message;
}

bool AudioMixer::Init(const InitOptions& options)
{
    std::lock_guard<std::mutex> outputLock(m_outputMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_initialised)
            return Fail(AudioError::Already);
        m_initialised = true;
        m_paused = false;
        m_mixedFrames = 0;
    }
    OutputKind kind = OutputKind::Offline;
    if (options.mode != OutputMode::Offline) {
        m_output = AudioOutput::Open(options.mode, [this](std::int16_t* interleaved, std::size_t frames) {
            if (interleaved != nullptr)
                MixInto(interleaved, frames);
            else
                SkipFrames(frames);
        });
        kind = m_output->Kind();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outputKind = kind;
    }
    Succeed();
    return true;
}

void AudioMixer::Free()
{
    std::lock_guard<std::mutex> outputLock(m_outputMutex);
    // The output's thread mixes under m_mutex, so it must end before that lock is taken here.
    m_output.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channels.clear();
    m_samples.clear();
    m_initialised = false;
    m_paused = false;
    m_outputKind = OutputKind::None;
    m_mixedFrames = 0;
}

bool AudioMixer::IsInitialised() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_initialised;
}

OutputKind AudioMixer::GetOutputKind() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outputKind;
}

bool AudioMixer::Start()
{
    return SetPaused(false);
}

bool AudioMixer::Pause()
{
    return SetPaused(true);
}

bool AudioMixer::SetPaused(bool paused)
{
    std::lock_guard<std::mutex> outputLock(m_outputMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!CheckInitialisedLocked())
            return false;
        m_paused = paused;
    }
    if (m_output)
        m_output->SetPaused(paused);
    Succeed();
    return true;
}

int AudioMixer::GetMasterVolume() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_masterVolume;
}

bool AudioMixer::SetMasterVolume(int volume)
{
    if (volume < 0 || volume > 100)
        return Fail(AudioError::IllegalParam, "master volume " + std::to_string(volume) + " is outside 0 … 100");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_masterVolume = volume;
    Succeed();
    return true;
}

int AudioMixer::GetGlobalVolume(VolumeGroup group) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return group == VolumeGroup::Samples ? m_sampleVolume : m_musicVolume;
}

bool AudioMixer::SetGlobalVolume(VolumeGroup group, int volume)
{
    if (volume < 0 || volume > 100)
        return Fail(AudioError::IllegalParam, "global volume " + std::to_string(volume) + " is outside 0 … 100");
    std::lock_guard<std::mutex> lock(m_mutex);
    (group == VolumeGroup::Samples ? m_sampleVolume : m_musicVolume) = volume;
    Succeed();
    return true;
}

Handle AudioMixer::LoadSample(const std::string& path, int maxPlaybacks, SampleOverride override)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!CheckInitialisedLocked())
            return kNoHandle;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return kNoHandle;
    const Handle sample = LoadSampleFromMemory(bytes.data(), bytes.size(), maxPlaybacks, override);
    if (sample == kNoHandle)
        t_error.message = path + ": " + t_error.message;
    return sample;
}

Handle AudioMixer::LoadSampleFromMemory(const void* bytes, std::size_t size, int maxPlaybacks, SampleOverride override)
{
    if (maxPlaybacks < 1 || maxPlaybacks > kMaxPlaybacks) {
        Fail(AudioError::IllegalParam, "playbacks " + std::to_string(maxPlaybacks) + " is outside 1 … 65535");
        return kNoHandle;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!CheckInitialisedLocked())
            return kNoHandle;
    }
    DecodedSample decoded = DecodeSample(static_cast<const std::uint8_t*>(bytes), size);
    if (!decoded.Ok()) {
        Fail(decoded.error, decoded.message);
        return kNoHandle;
    }

    Sample sample;
    sample.pcm = std::make_shared<const PcmSample>(std::move(decoded.pcm));
    sample.maxPlaybacks = maxPlaybacks;
    sample.override = override;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!CheckInitialisedLocked())
        return kNoHandle;
    const Handle handle = NewHandleLocked();
    m_samples.emplace(handle, std::move(sample));
    Succeed();
    return handle;
}

bool AudioMixer::FreeSample(Handle sample)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Sample* found = FindSampleLocked(sample);
    if (found == nullptr)
        return false;
    for (const Handle channel : found->channels)
        m_channels.erase(channel);
    m_samples.erase(sample);
    Succeed();
    return true;
}

std::optional<SampleInfo> AudioMixer::GetSampleInfo(Handle sample) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Sample* found = FindSampleLocked(sample);
    if (found == nullptr)
        return std::nullopt;
    SampleInfo info;
    info.frequency = found->pcm->frequency;
    info.sourceChannels = found->pcm->channels;
    info.frames = found->pcm->Frames();
    info.maxPlaybacks = found->maxPlaybacks;
    Succeed();
    return info;
}

std::uint64_t AudioMixer::GetDecodedSampleBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::uint64_t bytes = 0;
    for (const auto& [handle, sample] : m_samples)
        if (sample.pcm)
            bytes += sample.pcm->data.size() * sizeof(std::int16_t);
    return bytes;
}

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

Handle AudioMixer::LoadMusic(const std::string& path, MusicFlags flags)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!CheckInitialisedLocked())
            return kNoHandle;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return kNoHandle;
    const Handle music = LoadMusicFromMemory(bytes.data(), bytes.size(), flags);
    if (music == kNoHandle)
        t_error.message = path + ": " + t_error.message;
    return music;
}

Handle AudioMixer::LoadMusicFromMemory(const void* bytes, std::size_t size, MusicFlags flags)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!CheckInitialisedLocked())
            return kNoHandle;
    }
    std::string problem;
    std::unique_ptr<ModulePlayer> module = ModulePlayer::Load(static_cast<const std::uint8_t*>(bytes), size, problem);
    if (!module) {
        Fail(AudioError::FileFormat, problem);
        return kNoHandle;
    }
    module->SetLooping(flags.loop);
    module->SetVolumeRamping(flags.volumeRamping);

    Channel channel;
    channel.type = ChannelType::Music;
    channel.module = std::move(module);
    channel.looping = flags.loop;
    channel.defaultFrequency = kOutputRate;
    channel.frequency = kOutputRate;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!CheckInitialisedLocked())
        return kNoHandle;
    channel.lastUsed = m_mixedFrames;
    const Handle handle = NewHandleLocked();
    m_channels.emplace(handle, std::move(channel));
    Succeed();
    return handle;
}

bool AudioMixer::FreeMusic(Handle music)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (FindMusicLocked(music) == nullptr)
        return false;
    m_channels.erase(music);
    Succeed();
    return true;
}

std::optional<int> AudioMixer::GetMusicTempo(Handle music) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Channel* channel = FindMusicLocked(music);
    if (channel == nullptr)
        return std::nullopt;
    Succeed();
    return channel->module->Tempo();
}

bool AudioMixer::SetMusicPositionScaler(Handle music, int scaler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Channel* channel = FindMusicLocked(music);
    if (channel == nullptr)
        return false;
    if (scaler < 1 || scaler > kMaxPositionScaler)
        return Fail(AudioError::IllegalParam, "position scaler " + std::to_string(scaler) + " is outside 1 … 256");
    channel->positionScaler = scaler;
    Succeed();
    return true;
}

std::optional<MusicPosition> AudioMixer::GetMusicPosition(Handle music) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Channel* channel = FindMusicLocked(music);
    if (channel == nullptr)
        return std::nullopt;
    Succeed();
    return channel->module->Position(channel->positionScaler);
}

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

Handle AudioMixer::NewHandleLocked()
{
    for (;;) {
        const Handle handle = m_nextHandle;
        m_nextHandle = m_nextHandle >= kLastHandle ? 1 : m_nextHandle + 1;
        if (m_samples.count(handle) == 0 && m_channels.count(handle) == 0)
            return handle;
    }
}

AudioMixer::Sample* AudioMixer::FindSampleLocked(Handle handle)
{
    const auto found = m_samples.find(handle);
    if (found == m_samples.end()) {
        Fail(AudioError::BadHandle);
        return nullptr;
    }
    return &found->second;
}

const AudioMixer::Sample* AudioMixer::FindSampleLocked(Handle handle) const
{
    return const_cast<AudioMixer*>(this)->FindSampleLocked(handle);
}

AudioMixer::Channel* AudioMixer::FindChannelLocked(Handle handle)
{
    const auto found = m_channels.find(handle);
    if (found == m_channels.end()) {
        Fail(AudioError::BadHandle);
        return nullptr;
    }
    return &found->second;
}

const AudioMixer::Channel* AudioMixer::FindChannelLocked(Handle handle) const
{
    return const_cast<AudioMixer*>(this)->FindChannelLocked(handle);
}

const AudioMixer::Channel* AudioMixer::FindMusicLocked(Handle handle) const
{
    const Channel* channel = FindChannelLocked(handle);
    if (channel != nullptr && channel->type != ChannelType::Music) {
        Fail(AudioError::IllegalType);
        return nullptr;
    }
    return channel;
}

AudioMixer::Channel* AudioMixer::FindMusicLocked(Handle handle)
{
    return const_cast<Channel*>(std::as_const(*this).FindMusicLocked(handle));
}

bool AudioMixer::CheckInitialisedLocked() const
{
    return m_initialised || Fail(AudioError::Init);
}

void AudioMixer::StopLocked(Channel& channel)
{
    channel.state = ChannelState::Stopped;
    channel.position = 0.0;
    channel.frequencySlide.active = false;
    channel.volumeSlide.active = false;
    channel.panSlide.active = false;
    channel.lastUsed = m_mixedFrames;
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
