#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/MusicPlayer.h"
#include "engine/audio/SampleBank.h"
#include "engine/audio/SampleListener.h"
#include "engine/audio/SoundDevice.h"
#include "engine/audio/SoundLog.h"
#include "engine/audio/SoundTypes.h"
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
//
// Two clocks meet here. Game code tells times on the frame clock, which stands still through a frame
// and may be held or stepped; the worker runs on the tick source, which goes on by itself. A time is
// carried over onto the tick source when it is queued, as its distance from the frame clock's now:
// a sample queued for half a second ahead plays half a second later, whatever either clock reads.
class TSoundPlayer : public Singleton<TSoundPlayer>, public GFX::TTrackableListener
{
public:
    struct ScheduledSample
    {
        std::string name;
        // On the frame clock, as the sample was asked for (none for a stop).
        GFX::TMyTime time;
        int frequencyPercent = 100;
        int volume = 100;
        bool loop = false;
        // The tick source's count at which it is due.
        uint32_t dueTicks = 0;
    };
    using Channel = SoundChannel;
    static constexpr Channel kNoChannel = kNoSoundChannel;
    using TickSource = SoundTickSource;
    using DeviceOpening = TSoundDevice::DeviceOpening;

    // soundFolder ends in "/". The mixer and the tick source are the process's own unless a test
    // gives its own.
    TSoundPlayer(const std::string& soundFolder, TMyAbstractSettings& settings,
                 platform::audio::AudioMixer* mixer = nullptr, TickSource ticks = nullptr,
                 DeviceOpening opening = DeviceOpening::AtOnce);
    ~TSoundPlayer();

    // Opens the device whose opening was deferred; nothing when it was opened (or tried) already.
    void OpenDevice() { m_device.OpenDevice(); }

    // Hears every sample asked for from now on; null hears none. The listener outlives its hearing.
    void SetSampleListener(GFX::ISampleListener* listener) { m_listener = listener; }
    GFX::ISampleListener* GetSampleListener() const { return m_listener; }

    // These two read the frame clock: called on the thread that runs the frames.
    void PlaySample(const std::string& name, int frequencyPercent, int volume, bool loop);
    void ScheduleSample(const std::string& name, const GFX::TMyTime& time, int frequencyPercent, int volume, bool loop);
    // Stops the sample delayMs from now, on the tick source.
    void ScheduleStop(const std::string& name, int32_t delayMs);
    bool FadeOutSample(const std::string& name, int32_t timeMs);
    void StopSample(const std::string& name) { m_samples.StopSample(name); }
    Channel StartSample(const std::string& name, int frequencyPercent, int volume, bool loop);
    // The channel of the sample's last start while it plays; kNoChannel once it has ended or was stopped.
    Channel GetSampleChannel(const std::string& name) { return m_samples.GetSampleChannel(name); }
    void ClearScheduledSamples();
    bool SlideChannel(Channel channel, int volume, int frequencyPercent, int32_t timeMs);

    // A module that was sliding to silence when the next one is loaded plays its fade to the end and is
    // freed then; any other is freed at once.
    bool LoadMusic(const std::string& name, int syncRows, bool loop) { return m_music.LoadMusic(name, syncRows, loop); }
    bool PlayMusic() { return m_music.PlayMusic(); }
    // A module marked for reloading starts again; one whose channel has stopped is marked stopped.
    void RefreshMusic() { m_music.RefreshMusic(); }
    // The music's next beat on the frame clock (its now while no music plays).
    GFX::TMyTime GetMusicSyncTime() { return m_music.GetMusicSyncTime(); }
    // One sync pattern of the playing module in whole milliseconds; 0 while no module plays.
    int32_t GetMusicPeriod() const { return m_music.GetMusicPeriod(); }
    Channel GetMusicChannel() const { return m_music.GetMusicChannel(); }
    // The module last loaded (or asked for), empty before the first.
    const std::string& GetMusicName() const { return m_music.GetMusicName(); }
    // 0 playing, 1 no module loaded, 2 loaded and not started.
    int GetMusicState() const { return m_music.GetMusicState(); }
    void SetMusicState(int state) { m_music.SetMusicState(state); }
    // Whether the module's channel is playing now.
    bool IsMusicActive() const { return m_music.IsMusicActive(); }

    int GetSfxVolume() { return m_device.GetSfxVolume(); }
    int GetMusicVolume() { return m_device.GetMusicVolume(); }
    void SetSfxVolume(int volume) { m_device.SetSfxVolume(volume); }
    void SetMusicVolume(int volume) { m_device.SetMusicVolume(volume); }
    void SetWindowActive(bool active) { m_device.SetWindowActive(active); }

    bool IsInitialised() const { return m_device.IsInitialised(); }
    size_t GetScheduledCount();
    size_t GetScheduledStopCount();
    // Modules that still play the fade they had when the next one was loaded.
    size_t GetFadingModuleCount();
    bool IsSampleLoaded(const std::string& name) { return m_samples.IsSampleLoaded(name); }
    // Runs one worker cycle at once (tests drive the schedule with it).
    void RunWorkerCycle();
    // The memory the decoded samples take (those decoded so far while they are still loading).
    uint64_t GetDecodedSampleBytes() const { return m_samples.GetDecodedSampleBytes(); }

private:
    void WorkerLoop();
    // The tick source's count at the frame clock's time (a time in the past is due now).
    uint32_t DueTicks(const GFX::TMyTime& time) const;
    // Into the queue, behind those due at the same count or before.
    static void Enqueue(std::deque<std::shared_ptr<ScheduledSample>>& queue, std::shared_ptr<ScheduledSample> record);
    static bool IsDue(const ScheduledSample& record, uint32_t now);
    // Keeps the module until its fade to silence has ended; the worker frees it then.
    void KeepFadingModule(platform::audio::Handle module);
    // Frees the kept modules whose fade has ended (under the schedule lock).
    void FreeFadedModulesLocked();

    TSoundLog m_log;
    platform::audio::AudioMixer& m_mixer;
    TickSource m_ticks;
    GFX::ISampleListener* m_listener = nullptr;
    std::atomic<bool> m_stop{false};
    TSoundDevice m_device;
    TSampleBank m_samples;
    TMusicPlayer m_music;
    std::deque<std::shared_ptr<ScheduledSample>> m_startQueue;
    std::deque<std::shared_ptr<ScheduledSample>> m_stopQueue;
    // Taken before the sample bank's locks.
    std::mutex m_scheduleLock;
    // Wakes the worker, which waits while nothing is queued, when something is or the player stops.
    std::condition_variable m_scheduleChanged;
    // Under the schedule lock: the worker frees each once its fade has ended.
    std::vector<platform::audio::Handle> m_fadingModules;
    std::thread m_worker;
};
