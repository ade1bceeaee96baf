#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/SampleListener.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Singleton.h"
#include "engine/foundation/TrackableListener.h"
#include "platform/audio/AudioTypes.h"

class TMyAbstractSettings;

namespace platform::audio {
class AudioMixer;
}

// Plays the game's samples and music. Game code queues a sample with a start time; the worker
// thread starts every queued sample when its time has come, about every 10 ms. Volumes are the
// settings "sfxvol" and "musicvol"; while the window is inactive all sound is muted.
class TSoundPlayer : public Singleton<TSoundPlayer>, public GFX::TTrackableListener
{
public:
    struct ScheduledSample
    {
        std::string name;
        GFX::TMyTime time = GFX::TMyTime::Now();
        int frequencyPercent = 100;
        int volume = 100;
        bool loop = false;
    };
    using Channel = int64_t;
    static constexpr Channel kNoChannel = -1;
    using TickSource = std::function<uint32_t()>;

    // When the device opens and the samples start decoding: at once, or when OpenDevice is called
    // (or the first sound or music wants it), so that a start shows its first screen sooner.
    enum class DeviceOpening
    {
        AtOnce,
        Deferred
    };

    // soundFolder ends in "/". The mixer and the tick source are the process's own unless a test
    // gives its own.
    TSoundPlayer(const std::string& soundFolder, TMyAbstractSettings& settings,
                 platform::audio::AudioMixer* mixer = nullptr, TickSource ticks = nullptr,
                 DeviceOpening opening = DeviceOpening::AtOnce);
    ~TSoundPlayer();

    // Opens the device whose opening was deferred; nothing when it was opened (or tried) already.
    void OpenDevice();

    // Hears every sample asked for from now on; null hears none. The listener outlives its hearing.
    void SetSampleListener(GFX::ISampleListener* listener) { m_listener = listener; }
    GFX::ISampleListener* GetSampleListener() const { return m_listener; }

    void PlaySample(const std::string& name, int frequencyPercent, int volume, bool loop);
    void ScheduleSample(const std::string& name, const GFX::TMyTime& time, int frequencyPercent, int volume, bool loop);
    void ScheduleStop(const std::string& name, int32_t delayMs);
    bool FadeOutSample(const std::string& name, int32_t timeMs);
    void StopSample(const std::string& name);
    Channel StartSample(const std::string& name, int frequencyPercent, int volume, bool loop);
    Channel GetSampleChannel(const std::string& name);
    void ClearScheduledSamples();
    bool SlideChannel(Channel channel, int volume, int frequencyPercent, int32_t timeMs);

    // A module that was sliding to silence when the next one is loaded plays its fade to the end and is
    // freed then; any other is freed at once.
    bool LoadMusic(const std::string& name, int syncRows, bool loop);
    bool PlayMusic();
    // A module marked for reloading starts again; one whose channel has stopped is marked stopped.
    void RefreshMusic();
    GFX::TMyTime GetMusicSyncTime();
    // One sync pattern of the playing module in whole milliseconds; 0 while no module plays.
    int32_t GetMusicPeriod() const;
    Channel GetMusicChannel() const { return m_musicChannel; }
    // The module last loaded (or asked for), empty before the first.
    const std::string& GetMusicName() const { return m_musicName; }
    // 0 playing, 1 no module loaded, 2 loaded and not started.
    int GetMusicState() const { return m_musicState; }
    void SetMusicState(int state) { m_musicState = state; }
    // Whether the module's channel is playing now.
    bool IsMusicActive() const;

    int GetSfxVolume();
    int GetMusicVolume();
    void SetSfxVolume(int volume);
    void SetMusicVolume(int volume);
    void SetWindowActive(bool active);

    bool IsInitialised() const { return m_initialised; }
    size_t GetScheduledCount();
    size_t GetScheduledStopCount();
    // Modules that still play the fade they had when the next one was loaded.
    size_t GetFadingModuleCount();
    bool IsSampleLoaded(const std::string& name);
    // Runs one worker cycle at once (tests drive the schedule with it).
    void RunWorkerCycle();
    // The memory the decoded samples take (those decoded so far while they are still loading).
    uint64_t GetDecodedSampleBytes() const;

private:
    bool Initialise();
    void LoadSamples();
    // Decoding the samples takes longer than everything else of the start together, so it runs
    // beside the start; whoever needs a sample waits here until they are all in.
    void StartLoadingSamples();
    void WaitForSamples();
    void FreeSamples();
    // The sample's mixer handle, decoding a long sample now; none for an unknown or broken one.
    platform::audio::Handle FindOrDecodeSample(const std::string& name);
    void WorkerLoop();
    void StoreError();
    static void Log(const std::string& line);
    static bool CompareScheduledSamples(const ScheduledSample& a, const ScheduledSample& b);
    // The module gives way to the next: freed, or kept until its fade to silence has ended.
    void ReleaseMusic(platform::audio::Handle module);
    // Frees the kept modules whose fade has ended (under the schedule lock).
    void FreeFadedModulesLocked();

    std::string m_soundFolder;
    TMyAbstractSettings& m_settings;
    platform::audio::AudioMixer& m_mixer;
    TickSource m_ticks;
    GFX::ISampleListener* m_listener = nullptr;
    Channel m_musicChannel = 0;
    std::atomic<int> m_lastError{0};
    std::string m_musicName;
    std::map<std::string, platform::audio::Handle> m_samples;
    // The long samples (the menus' jungle loops): decoded when they start, given back when they stop,
    // so that their frames take no memory while nothing plays them.
    std::set<std::string> m_decodedOnDemand;
    std::map<std::string, Channel> m_channels;
    std::atomic<bool> m_initialised{false};
    // The device waits for OpenDevice, or for the first sound (which may start on the worker).
    std::atomic<bool> m_openingDeferred{false};
    std::atomic<bool> m_windowActive{true};
    std::deque<std::shared_ptr<ScheduledSample>> m_startQueue;
    std::deque<std::shared_ptr<ScheduledSample>> m_stopQueue;
    // Always taken in this order: schedule, sample, channel.
    std::mutex m_scheduleLock;
    // Wakes the worker, which waits while nothing is queued, when something is or the player stops.
    std::condition_variable m_scheduleChanged;
    std::recursive_mutex m_sampleLock;
    std::mutex m_channelLock;
    int m_syncRows = 1;
    float m_msPerSyncRow = 0.0f;
    std::atomic<bool> m_stop{false};
    int m_savedOutputVolume = 75;
    // 1 no module loaded, 2 loaded and not started, 0 playing.
    int m_musicState = 1;
    // The music's last volume slide goes to silence.
    bool m_musicFadingOut = false;
    // Under the schedule lock: the worker frees each once its fade has ended.
    std::vector<platform::audio::Handle> m_fadingModules;
    std::thread m_worker;
    std::thread m_sampleLoader;
    std::mutex m_loadingLock;
    std::condition_variable m_loadingDone;
    bool m_loadingSamples = false;
};
