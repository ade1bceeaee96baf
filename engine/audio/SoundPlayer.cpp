#include "engine/audio/SoundPlayer.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <chrono>

#include "platform/CrashHandler.h"
#include "platform/audio/AudioMixer.h"

using platform::audio::AudioMixer;
using platform::audio::Handle;

namespace {
constexpr int kWorkerPeriodMs = 10;
constexpr int kWorkerMinimumSleepMs = 3;
} // namespace

TSoundPlayer::TSoundPlayer(const std::string& soundFolder, TMyAbstractSettings& settings, AudioMixer* mixer,
                           TickSource ticks, DeviceOpening opening)
    : m_mixer(mixer != nullptr ? *mixer : AudioMixer::Shared()),
      m_ticks(ticks ? std::move(ticks) : TickSource([] { return static_cast<uint32_t>(SDL_GetTicks()); })),
      m_device(settings, m_mixer, m_log, opening, [this] { m_samples.StartLoadingSamples(); }),
      m_samples(soundFolder, m_mixer, m_log, m_stop),
      m_music(soundFolder, m_mixer, m_device, m_log, m_ticks, [this](Handle module) { KeepFadingModule(module); })
{
    m_device.OpenUnlessDeferred();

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
    // The music, the samples and the device's volume go in that order, after these.
    for (const Handle module : m_fadingModules)
        m_mixer.FreeMusic(module);
    m_fadingModules.clear();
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
    if (!m_device.IsInitialised())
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

void TSoundPlayer::KeepFadingModule(Handle module)
{
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    m_fadingModules.push_back(module);
    m_scheduleChanged.notify_all();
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
    if (!m_device.IsInitialised() && m_device.GetSfxVolume() > 0)
        m_device.Initialise();
    if (!m_device.IsInitialised() || name.empty())
        return kNoChannel;
    return m_samples.StartSample(name, frequencyPercent, volume, loop);
}

bool TSoundPlayer::SlideChannel(Channel channel, int volume, int frequencyPercent, int32_t timeMs)
{
    const auto attributes = m_mixer.GetChannelAttributes(ToHandle(channel));
    const int current = attributes ? attributes->frequency : 0;
    // A negative percentage gives a negative rate, which leaves the rate alone: a volume-only slide.
    const int frequency = std::min(static_cast<int>(int64_t(current) * frequencyPercent / 100), kMaxFrequency);
    const bool done = m_mixer.SlideChannelAttributes(ToHandle(channel), frequency, volume, -1, timeMs);
    if (!done)
        m_log.StoreError();
    else
        m_music.NoteSlide(channel, volume, timeMs);
    return done;
}

bool TSoundPlayer::FadeOutSample(const std::string& name, int32_t timeMs)
{
    if (!m_samples.SlideToSilence(name, timeMs))
        return false;
    ScheduleStop(name, timeMs);
    return true;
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
