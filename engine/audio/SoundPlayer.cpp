#include "engine/audio/SoundPlayer.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "platform/CrashHandler.h"
#include "platform/audio/AudioMixer.h"

using platform::audio::AudioMixer;
using platform::audio::Handle;
using platform::audio::VolumeGroup;

namespace {
constexpr int kInitAttempts = 10;
constexpr int kMaxPlaybacksPerSample = 3;
constexpr int kMaxFrequency = 100000;
constexpr int kWorkerPeriodMs = 10;
constexpr int kWorkerMinimumSleepMs = 3;
// Files above this size are decoded only while they play: about a second of stereo sound.
constexpr std::uintmax_t kDecodeOnDemandFileBytes = 128 * 1024;

GFX::TMyTime TimeFromTicks(uint32_t ticks)
{
    return GFX::TMyTime(3, static_cast<int32_t>(ticks / 1000), ticks % 1000);
}

int ParseVolume(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

Handle ToHandle(TSoundPlayer::Channel channel)
{
    return channel > 0 ? static_cast<Handle>(channel) : platform::audio::kNoHandle;
}
} // namespace

TSoundPlayer::TSoundPlayer(const std::string& soundFolder, TMyAbstractSettings& settings, AudioMixer* mixer,
                           TickSource ticks, DeviceOpening opening)
    : m_soundFolder(soundFolder), m_settings(settings), m_mixer(mixer != nullptr ? *mixer : AudioMixer::Shared()),
      m_ticks(ticks ? std::move(ticks) : TickSource([] { return static_cast<uint32_t>(SDL_GetTicks()); })),
      m_openingDeferred(opening == DeviceOpening::Deferred)
{
    m_settings.Register("musicvol", IntToString(100));
    m_settings.Register("sfxvol", IntToString(100));

    if (AudioMixer::GetVersion() != 0x10002)
        ShowMessageBox("The sound system has an unexpected version", "Sound system", GFX::MessageBoxButtons::Ok);

    if (!m_openingDeferred) {
        Initialise();
        SetMusicVolume(GetMusicVolume());
        SetSfxVolume(GetSfxVolume());
    }

    m_worker = std::thread([this] {
        platform::PrepareCrashStackForThisThread();
        WorkerLoop();
    });
}

TSoundPlayer::~TSoundPlayer()
{
    m_stop = true;
    {
        const std::lock_guard<std::mutex> guard(m_scheduleLock);
    }
    m_scheduleChanged.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    if (m_sampleLoader.joinable())
        m_sampleLoader.join();
    if (m_initialised && m_musicChannel != 0) {
        m_mixer.FreeMusic(ToHandle(m_musicChannel));
        m_musicChannel = 0;
        m_musicState = 1;
    }
    for (const Handle module : m_fadingModules)
        m_mixer.FreeMusic(module);
    m_fadingModules.clear();
    FreeSamples();
    m_mixer.SetMasterVolume(m_savedOutputVolume);
}

void TSoundPlayer::Log(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(line);
}

void TSoundPlayer::StoreError()
{
    m_lastError = static_cast<int>(AudioMixer::GetLastError());
}

void TSoundPlayer::OpenDevice()
{
    if (m_openingDeferred)
        Initialise();
}

bool TSoundPlayer::Initialise()
{
    m_openingDeferred = false;
    bool started = false;
    for (int attempt = 0; attempt < kInitAttempts && !started; ++attempt)
        started = m_mixer.Init() || m_mixer.IsInitialised();
    StoreError();
    if (!started) {
        Log("Sound system: init failed. Error code: " + IntToString(m_lastError));
        return false;
    }
    Log("Sound system: init complete: " + IntToString(m_lastError));
    // Our own master volume stands in for the device volume: the system mixer is never touched.
    m_savedOutputVolume = m_mixer.GetMasterVolume();
    m_mixer.SetMasterVolume(100);
    m_initialised = true;
    m_mixer.Start();
    // A device opened later than the player was made (deferred, or failed at first) plays at the
    // volumes the settings hold, and stays silent while the window is inactive.
    SetWindowActive(m_windowActive);
    StartLoadingSamples();
    return true;
}

void TSoundPlayer::StartLoadingSamples()
{
    if (m_sampleLoader.joinable())
        m_sampleLoader.join();
    {
        const std::lock_guard<std::mutex> guard(m_loadingLock);
        m_loadingSamples = true;
    }
    m_sampleLoader = std::thread([this] {
        platform::PrepareCrashStackForThisThread();
        LoadSamples();
        {
            const std::lock_guard<std::mutex> guard(m_loadingLock);
            m_loadingSamples = false;
        }
        m_loadingDone.notify_all();
    });
}

void TSoundPlayer::WaitForSamples()
{
    std::unique_lock<std::mutex> lock(m_loadingLock);
    m_loadingDone.wait(lock, [this] { return !m_loadingSamples; });
}

uint64_t TSoundPlayer::GetDecodedSampleBytes() const
{
    return m_mixer.GetDecodedSampleBytes();
}

void TSoundPlayer::FreeSamples()
{
    std::lock_guard<std::recursive_mutex> sampleGuard(m_sampleLock);
    for (const auto& [name, sample] : m_samples)
        m_mixer.FreeSample(sample);
    m_samples.clear();
}

void TSoundPlayer::LoadSamples()
{
    FreeSamples();
    std::lock_guard<std::recursive_mutex> sampleGuard(m_sampleLock);
    std::vector<std::string> names;
    AddMatchingFileNames(m_soundFolder, "*.ogg", names);
    AddMatchingFileNames(m_soundFolder, "*.wav", names);
    m_decodedOnDemand.clear();
    for (const std::string& name : names) {
        // A player that ends during its start plays nothing: the rest need not be decoded.
        if (m_stop)
            break;
        std::error_code error;
        if (std::filesystem::file_size(m_soundFolder + name, error) > kDecodeOnDemandFileBytes && !error) {
            m_decodedOnDemand.insert(name);
            continue;
        }
        const Handle sample = m_mixer.LoadSample(m_soundFolder + name, kMaxPlaybacksPerSample,
                                                 platform::audio::SampleOverride::LongestPlaying);
        if (sample != platform::audio::kNoHandle) {
            m_samples.emplace(name, sample);
        } else if (AudioMixer::GetLastError() != platform::audio::AudioError::Ok) {
            Log("Soundplayer error: could not load " + name + ": Errorcode " +
                IntToString(static_cast<int>(AudioMixer::GetLastError())) + " (" + AudioMixer::GetLastErrorMessage() +
                ")");
        }
    }
    StoreError();
}

platform::audio::Handle TSoundPlayer::FindOrDecodeSample(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> sampleGuard(m_sampleLock);
    if (const auto found = m_samples.find(name); found != m_samples.end())
        return found->second;
    if (m_decodedOnDemand.count(name) == 0)
        return platform::audio::kNoHandle;
    const Handle sample = m_mixer.LoadSample(m_soundFolder + name, kMaxPlaybacksPerSample,
                                             platform::audio::SampleOverride::LongestPlaying);
    if (sample == platform::audio::kNoHandle) {
        Log("Soundplayer error: could not load " + name + ": Errorcode " +
            IntToString(static_cast<int>(AudioMixer::GetLastError())) + " (" + AudioMixer::GetLastErrorMessage() + ")");
        return platform::audio::kNoHandle;
    }
    m_samples.emplace(name, sample);
    return sample;
}

bool TSoundPlayer::CompareScheduledSamples(const ScheduledSample& a, const ScheduledSample& b)
{
    return a.time < b.time;
}

void TSoundPlayer::PlaySample(const std::string& name, int frequencyPercent, int volume, bool loop)
{
    ScheduleSample(name, GFX::TMyTime::Now(), frequencyPercent, volume, loop);
}

void TSoundPlayer::ScheduleSample(const std::string& name, const GFX::TMyTime& time, int frequencyPercent, int volume,
                                  bool loop)
{
    if (name.empty())
        return;
    if (m_listener != nullptr)
        m_listener->SampleScheduled(name, frequencyPercent, volume, loop);
    auto record = std::make_shared<ScheduledSample>(ScheduledSample{name, time, frequencyPercent, volume, loop});
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    auto position = std::find_if(m_startQueue.begin(), m_startQueue.end(),
                                 [&](const auto& queued) { return !CompareScheduledSamples(*queued, *record); });
    // A sound queued twice for the same moment plays once; equal times keep their queuing order.
    while (position != m_startQueue.end() && (*position)->time == time) {
        const ScheduledSample& queued = **position;
        if (queued.name == name && queued.frequencyPercent == frequencyPercent && queued.volume == volume &&
            queued.loop == loop)
            return;
        ++position;
    }
    m_startQueue.insert(position, std::move(record));
    m_scheduleChanged.notify_all();
}

void TSoundPlayer::ScheduleStop(const std::string& name, int32_t delayMs)
{
    auto record = std::make_shared<ScheduledSample>();
    record->name = name;
    record->time = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), delayMs);
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    auto position = std::find_if(m_stopQueue.begin(), m_stopQueue.end(),
                                 [&](const auto& queued) { return !CompareScheduledSamples(*queued, *record); });
    m_stopQueue.insert(position, std::move(record));
    m_scheduleChanged.notify_all();
}

void TSoundPlayer::ClearScheduledSamples()
{
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    m_startQueue.clear();
}

void TSoundPlayer::RunWorkerCycle()
{
    if (!m_initialised)
        return;
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    const GFX::TMyTime now = TimeFromTicks(m_ticks());
    while (!m_startQueue.empty() && !(now < m_startQueue.front()->time)) {
        const ScheduledSample record = *m_startQueue.front();
        m_startQueue.pop_front();
        StartSample(record.name, record.frequencyPercent, record.volume, record.loop);
    }
    while (!m_stopQueue.empty() && !(now < m_stopQueue.front()->time)) {
        const std::string name = m_stopQueue.front()->name;
        m_stopQueue.pop_front();
        StopSample(name);
    }
    FreeFadedModulesLocked();
}

void TSoundPlayer::FreeFadedModulesLocked()
{
    std::erase_if(m_fadingModules, [this](Handle module) {
        if (m_mixer.IsChannelSliding(module) &&
            m_mixer.IsChannelActive(module) == platform::audio::ChannelState::Playing)
            return false;
        m_mixer.FreeMusic(module);
        return true;
    });
}

void TSoundPlayer::WorkerLoop()
{
    // The period less the time the cycle itself took: counting the previous sleep in as well would
    // always leave the shortest sleep, and the worker would wake three times as often as it should.
    // One clock for both ends of the measurement; a clock that jumps back still sleeps one period at most.
    while (!m_stop) {
        const uint32_t start = m_ticks();
        RunWorkerCycle();
        {
            // Nothing queued: nothing to do until something is.
            std::unique_lock<std::mutex> lock(m_scheduleLock);
            if (m_startQueue.empty() && m_stopQueue.empty() && m_fadingModules.empty()) {
                m_scheduleChanged.wait(lock, [this] {
                    return m_stop || !m_startQueue.empty() || !m_stopQueue.empty() || !m_fadingModules.empty();
                });
                continue;
            }
        }
        const int elapsed = static_cast<int>(m_ticks() - start);
        const int sleepMs = std::clamp(kWorkerPeriodMs - elapsed, kWorkerMinimumSleepMs, kWorkerPeriodMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    }
}

TSoundPlayer::Channel TSoundPlayer::StartSample(const std::string& name, int frequencyPercent, int volume, bool loop)
{
    if (!m_initialised && ParseVolume(m_settings.Get("sfxvol")) > 0)
        Initialise();
    if (!m_initialised || name.empty())
        return kNoChannel;

    WaitForSamples();
    std::lock_guard<std::recursive_mutex> sampleGuard(m_sampleLock);
    const Handle sample = FindOrDecodeSample(name);
    if (sample == platform::audio::kNoHandle) {
        if (m_decodedOnDemand.count(name) == 0)
            Log("Sample playback failed - File not found: " + name);
        return kNoChannel;
    }
    const Handle channel = m_mixer.GetSampleChannel(sample);
    if (channel == platform::audio::kNoHandle) {
        StoreError();
        return kNoChannel;
    }
    int frequency = platform::audio::kDefaultFrequency;
    if (frequencyPercent != 100) {
        const auto attributes = m_mixer.GetChannelAttributes(channel);
        const int current = attributes ? attributes->frequency : platform::audio::kOutputRate;
        frequency = std::min(static_cast<int>(int64_t(current) * frequencyPercent / 100), kMaxFrequency);
    }
    m_mixer.SetChannelAttributes(channel, frequency, volume, platform::audio::kKeepPan);
    m_mixer.SetChannelLooping(channel, loop);
    if (!m_mixer.PlayChannel(channel, true)) {
        StoreError();
        Log("Sample playback failed, sound system error code " + IntToString(m_lastError));
    }
    std::lock_guard<std::mutex> channelGuard(m_channelLock);
    m_channels[name] = channel;
    return channel;
}

TSoundPlayer::Channel TSoundPlayer::GetSampleChannel(const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_channelLock);
    const auto found = m_channels.find(name);
    return found == m_channels.end() ? kNoChannel : found->second;
}

void TSoundPlayer::StopSample(const std::string& name)
{
    WaitForSamples();
    std::lock_guard<std::recursive_mutex> sampleGuard(m_sampleLock);
    const auto found = m_samples.find(name);
    if (found == m_samples.end())
        return;
    m_mixer.StopSample(found->second);
    if (m_decodedOnDemand.count(name) == 0)
        return;
    // Stopped, a long sample gives its frames back; it is decoded again when it starts again.
    m_mixer.FreeSample(found->second);
    m_samples.erase(found);
    std::lock_guard<std::mutex> channelGuard(m_channelLock);
    m_channels.erase(name);
}

bool TSoundPlayer::SlideChannel(Channel channel, int volume, int frequencyPercent, int32_t timeMs)
{
    const auto attributes = m_mixer.GetChannelAttributes(ToHandle(channel));
    const int current = attributes ? attributes->frequency : 0;
    // A negative percentage gives a negative rate, which leaves the rate alone: a volume-only slide.
    const int frequency = std::min(static_cast<int>(int64_t(current) * frequencyPercent / 100), kMaxFrequency);
    const bool done = m_mixer.SlideChannelAttributes(ToHandle(channel), frequency, volume, -1, timeMs);
    if (!done)
        StoreError();
    else if (channel == m_musicChannel && volume >= 0)
        m_musicFadingOut = volume == 0 && timeMs > 0;
    return done;
}

bool TSoundPlayer::FadeOutSample(const std::string& name, int32_t timeMs)
{
    Channel channel = kNoChannel;
    int frequency = 0;
    {
        std::lock_guard<std::recursive_mutex> sampleGuard(m_sampleLock);
        channel = GetSampleChannel(name);
        if (channel == kNoChannel)
            return false;
        const auto info = m_mixer.GetChannelInfo(ToHandle(channel));
        if (!info || info->type != platform::audio::ChannelType::Sample)
            return false;
        const auto attributes = m_mixer.GetChannelAttributes(ToHandle(channel));
        frequency = attributes ? attributes->frequency : 0;
    }
    m_mixer.SlideChannelAttributes(ToHandle(channel), -(frequency / 100), 0, -1, timeMs);
    ScheduleStop(name, timeMs);
    return true;
}

bool TSoundPlayer::LoadMusic(const std::string& name, int syncRows, bool loop)
{
    m_musicName = name;
    OpenDevice();
    if (!m_initialised)
        return false;
    if (m_musicChannel != 0) {
        ReleaseMusic(ToHandle(m_musicChannel));
        m_musicChannel = 0;
        m_musicState = 1;
    }
    m_musicFadingOut = false;
    platform::audio::MusicFlags flags;
    flags.loop = loop;
    const Handle module = m_mixer.LoadMusic(m_soundFolder + name, flags);
    if (module == platform::audio::kNoHandle) {
        StoreError();
        Log("Sound system: Loading " + name + " failed. Error Code: " + IntToString(m_lastError));
        return false;
    }
    m_musicChannel = module;
    m_mixer.SetChannelAttributes(module, platform::audio::kDefaultFrequency, 100, platform::audio::kKeepPan);
    m_syncRows = std::max(syncRows, 1);
    const int tempo = m_mixer.GetMusicTempo(module).value_or(125);
    m_msPerSyncRow = 60000.0f / float(m_syncRows * std::max(tempo, 1));
    m_mixer.SetMusicPositionScaler(module, 100);
    Log("Sound system: Loaded " + name + " successfully");
    m_musicState = 2;
    return true;
}

void TSoundPlayer::ReleaseMusic(Handle module)
{
    // A tune that fades out as the next one comes in is heard to its end instead of breaking off.
    if (m_musicFadingOut && m_mixer.IsChannelSliding(module) &&
        m_mixer.IsChannelActive(module) == platform::audio::ChannelState::Playing) {
        std::lock_guard<std::mutex> guard(m_scheduleLock);
        m_fadingModules.push_back(module);
        m_scheduleChanged.notify_all();
        return;
    }
    m_mixer.FreeMusic(module);
}

bool TSoundPlayer::PlayMusic()
{
    if (!m_initialised)
        Initialise();
    if (!m_initialised)
        return false;
    if (m_musicState == 1 && !LoadMusic(m_musicName, m_syncRows, true))
        return false;
    if (!m_mixer.PlayChannel(ToHandle(m_musicChannel), true)) {
        StoreError();
        Log("Sound system: Playing the music failed. Error Code: " + IntToString(m_lastError));
        return false;
    }
    m_musicState = 0;
    return true;
}

bool TSoundPlayer::IsMusicActive() const
{
    return m_initialised && m_musicChannel != 0 &&
           m_mixer.IsChannelActive(ToHandle(m_musicChannel)) == platform::audio::ChannelState::Playing;
}

void TSoundPlayer::RefreshMusic()
{
    if (!m_initialised || m_musicName.empty())
        return;
    if (m_musicState == 1) {
        PlayMusic();
        return;
    }
    if (m_musicState == 0 && m_musicChannel != 0 &&
        m_mixer.IsChannelActive(ToHandle(m_musicChannel)) == platform::audio::ChannelState::Stopped)
        m_musicState = 2;
}

GFX::TMyTime TSoundPlayer::GetMusicSyncTime()
{
    if (!m_initialised || m_musicState != 0)
        return GFX::TMyTime::Now();
    const auto position = m_mixer.GetMusicPosition(ToHandle(m_musicChannel));
    const int scaledRow = position ? position->scaledRow : 0;
    const int period = m_syncRows * 100;
    const int units = period - (scaledRow % period);
    const auto ms = static_cast<int32_t>(float(units) * m_msPerSyncRow * 0.01f);
    return GFX::TMyTime::PlusMilliseconds(TimeFromTicks(m_ticks()), ms);
}

int32_t TSoundPlayer::GetMusicPeriod() const
{
    if (!m_initialised || m_musicState != 0)
        return 0;
    return static_cast<int32_t>(float(m_syncRows) * m_msPerSyncRow);
}

int TSoundPlayer::GetSfxVolume()
{
    return ParseVolume(m_settings.Get("sfxvol"));
}

int TSoundPlayer::GetMusicVolume()
{
    return ParseVolume(m_settings.Get("musicvol"));
}

void TSoundPlayer::SetSfxVolume(int volume)
{
    OpenDevice();
    if (volume >= 1 && !m_initialised)
        Initialise();
    if (!m_initialised)
        return;
    m_mixer.SetGlobalVolume(VolumeGroup::Samples, volume);
    m_settings.Set("sfxvol", IntToString(volume));
}

void TSoundPlayer::SetMusicVolume(int volume)
{
    OpenDevice();
    if (volume >= 1 && !m_initialised)
        Initialise();
    if (!m_initialised)
        return;
    m_mixer.SetGlobalVolume(VolumeGroup::Music, volume);
    m_settings.Set("musicvol", IntToString(volume));
}

void TSoundPlayer::SetWindowActive(bool active)
{
    m_windowActive = active;
    if (active) {
        m_mixer.SetGlobalVolume(VolumeGroup::Music, GetMusicVolume());
        m_mixer.SetGlobalVolume(VolumeGroup::Samples, GetSfxVolume());
        m_mixer.SetMasterVolume(100);
    } else {
        m_mixer.SetGlobalVolume(VolumeGroup::Music, 0);
        m_mixer.SetGlobalVolume(VolumeGroup::Samples, 0);
        m_mixer.SetMasterVolume(m_savedOutputVolume);
    }
}

size_t TSoundPlayer::GetScheduledCount()
{
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    return m_startQueue.size();
}

size_t TSoundPlayer::GetScheduledStopCount()
{
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    return m_stopQueue.size();
}

size_t TSoundPlayer::GetFadingModuleCount()
{
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    return m_fadingModules.size();
}

bool TSoundPlayer::IsSampleLoaded(const std::string& name)
{
    WaitForSamples();
    std::lock_guard<std::recursive_mutex> guard(m_sampleLock);
    return m_samples.count(name) != 0 || m_decodedOnDemand.count(name) != 0;
}
