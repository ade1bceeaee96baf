#include "platform/audio/AudioMixer.h"

#include <utility>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/MixerErrors.h"
#include "platform/audio/ModulePlayer.h"
#include "platform/audio/PcmSample.h"
#include "platform/audio/SampleDecoder.h"

namespace platform::audio {
namespace {
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(256) << 20;
constexpr int kMaxPlaybacks = 65535;
constexpr int kMaxPositionScaler = 256;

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
    return LastErrorCode();
}

std::string AudioMixer::GetLastErrorMessage()
{
    return LastErrorCode() == AudioError::Ok ? std::string() : LastErrorMessage();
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
    m_table.Clear();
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
        Fail(LastErrorCode(), path + ": " + LastErrorMessage());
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

    ChannelTable::Sample sample;
    sample.pcm = std::make_shared<const PcmSample>(std::move(decoded.pcm));
    sample.maxPlaybacks = maxPlaybacks;
    sample.override = override;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!CheckInitialisedLocked())
        return kNoHandle;
    const Handle handle = m_table.AddSample(std::move(sample));
    Succeed();
    return handle;
}

bool AudioMixer::FreeSample(Handle sample)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_table.FindSample(sample) == nullptr)
        return false;
    m_table.RemoveSample(sample);
    Succeed();
    return true;
}

std::optional<SampleInfo> AudioMixer::GetSampleInfo(Handle sample) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ChannelTable::Sample* found = m_table.FindSample(sample);
    if (found == nullptr)
        return std::nullopt;
    Succeed();
    return found->Info();
}

std::uint64_t AudioMixer::GetDecodedSampleBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_table.DecodedSampleBytes();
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
        Fail(LastErrorCode(), path + ": " + LastErrorMessage());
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
    MixerChannel channel = MixerChannel::ForModule(std::move(module), flags);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!CheckInitialisedLocked())
        return kNoHandle;
    channel.lastUsed = m_mixedFrames;
    const Handle handle = m_table.AddChannel(std::move(channel));
    Succeed();
    return handle;
}

bool AudioMixer::FreeMusic(Handle music)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_table.FindMusic(music) == nullptr)
        return false;
    m_table.RemoveChannel(music);
    Succeed();
    return true;
}

std::optional<int> AudioMixer::GetMusicTempo(Handle music) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const MixerChannel* channel = m_table.FindMusic(music);
    if (channel == nullptr)
        return std::nullopt;
    Succeed();
    return channel->module->Tempo();
}

bool AudioMixer::SetMusicPositionScaler(Handle music, int scaler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    MixerChannel* channel = m_table.FindMusic(music);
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
    const MixerChannel* channel = m_table.FindMusic(music);
    if (channel == nullptr)
        return std::nullopt;
    Succeed();
    return channel->module->Position(channel->positionScaler);
}

bool AudioMixer::CheckInitialisedLocked() const
{
    return m_initialised || Fail(AudioError::Init);
}
} // namespace platform::audio
