/*
 * Game code puts timed starts and stops into two queues in due order, and a worker thread carries
 * them out against the tick source. One lock guards both queues and the list of fading modules,
 * and a condition variable wakes the worker when one of them gains an entry. A cycle runs due
 * starts, then due stops, then frees modules whose fade has ended. Immediate starts and channel
 * slides bypass the queues and run on the caller's thread.
 */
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
      m_music(soundFolder, m_mixer, m_device, m_log, [this](Handle module) { KeepFadingModule(module); })
{
    // Opened here rather than in the member list because the callback given to the device uses
    // m_samples, which is constructed after it.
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
        // Passing through the lock means the worker either has yet to test m_stop or is already
        // waiting. Without it the notification could fall between the test and the wait, and the
        // join would never return.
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

uint32_t TSoundPlayer::DueTicks(const GFX::TMyTime& time) const
{
    const int64_t ahead = (time - GFX::TMyTime::Now()).ToMilliseconds();
    // Far beyond any wait the game asks for, and within the half of the tick range that IsDue can order.
    constexpr int64_t kFarthestMs = int64_t(1) << 30;
    // A negative distance wraps in the unsigned sum to an earlier count: at tick 1000 a time 200
    // ms past gives 800, due at once.
    return m_ticks() + static_cast<uint32_t>(std::clamp(ahead, -kFarthestMs, kFarthestMs));
}

bool TSoundPlayer::IsDue(const ScheduledSample& record, uint32_t now)
{
    // By the distance, so that a tick count that wraps around keeps the order.
    return static_cast<int32_t>(now - record.dueTicks) >= 0;
}

void TSoundPlayer::Enqueue(std::deque<std::shared_ptr<ScheduledSample>>& queue, std::shared_ptr<ScheduledSample> record)
{
    // Finds the first record due later than the new one: into 10, 20, 30 a second 20 goes before
    // 30. The worker relies on this order and looks only at the front.
    const auto position =
        std::find_if(queue.begin(), queue.end(), [&](const auto& queued) { return !IsDue(*queued, record->dueTicks); });
    queue.insert(position, std::move(record));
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
    // Told before the duplicate check, so the listener also hears requests that are then dropped.
    if (m_listener != nullptr)
        m_listener->SampleScheduled(name, frequencyPercent, volume, loop);
    auto record =
        std::make_shared<ScheduledSample>(ScheduledSample{name, time, frequencyPercent, volume, loop, DueTicks(time)});
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    // A sound queued twice for the same moment plays once.
    const bool queued = std::any_of(m_startQueue.begin(), m_startQueue.end(), [&](const auto& other) {
        // Compared by frame time because the tick source can move on between two calls in one
        // frame, giving equal requests different due counts.
        return other->time == time && other->name == name && other->frequencyPercent == frequencyPercent &&
               other->volume == volume && other->loop == loop;
    });
    if (queued)
        return;
    Enqueue(m_startQueue, std::move(record));
    m_scheduleChanged.notify_all();
}

void TSoundPlayer::ScheduleStop(const std::string& name, int32_t delayMs)
{
    auto record = std::make_shared<ScheduledSample>();
    record->name = name;
    record->dueTicks = m_ticks() + static_cast<uint32_t>(delayMs);
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    Enqueue(m_stopQueue, std::move(record));
    m_scheduleChanged.notify_all();
}

void TSoundPlayer::ClearScheduledSamples()
{
    // Pending stops stay queued, so a sample already fading out still gets its stop.
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    m_startQueue.clear();
}

void TSoundPlayer::RunWorkerCycle()
{
    // Without a device the records stay queued; a later cycle that finds one handles the overdue
    // ones at once.
    if (!m_device.IsInitialised())
        return;
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    const uint32_t now = m_ticks();
    while (!m_startQueue.empty() && IsDue(*m_startQueue.front(), now)) {
        const ScheduledSample record = *m_startQueue.front();
        m_startQueue.pop_front();
        StartSample(record.name, record.frequencyPercent, record.volume, record.loop);
    }
    // Runs after the starts, so a sample whose start and stop fall due in the same cycle does not
    // stay playing.
    while (!m_stopQueue.empty() && IsDue(*m_stopQueue.front(), now)) {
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
        // Both must hold for the module to stay: once the slide ends or the channel leaves
        // Playing, it is freed.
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
        // A 4 ms cycle is followed by 6 ms of sleep; one of 7 ms or more by 3.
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
    // Unreadable attributes count as rate 0. At 150 percent 22050 Hz becomes 33075; at 300 percent
    // 44100 Hz would be 132300 and is held at kMaxFrequency.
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
    // The stop is queued only if the slide was accepted, and falls due timeMs later, as the slide
    // runs out.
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

// Modules whose fade is over still count until a worker cycle frees them.
size_t TSoundPlayer::GetFadingModuleCount()
{
    std::lock_guard<std::mutex> guard(m_scheduleLock);
    return m_fadingModules.size();
}
