/*
 * Loads the sound folder on a worker thread, then starts, finds, fades and stops samples by name.
 * Short files become decoded handles in m_samples, while long ones are only listed in
 * m_decodedOnDemand and get a handle when StartSample needs it. StartSample, StopSample and
 * IsSampleLoaded wait for the loading before they take the sample lock, because the loader needs
 * that lock to finish. The sample lock guards both of those containers, and the channel lock
 * guards m_starts.
 */
#include "engine/audio/SampleBank.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/audio/SoundLog.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "platform/CrashHandler.h"
#include "platform/audio/AudioMixer.h"

using platform::audio::AudioMixer;
using platform::audio::Handle;

namespace {
constexpr int kMaxPlaybacksPerSample = 3;
// Files above this size are decoded only while they play: about a second of stereo sound.
constexpr std::uintmax_t kDecodeOnDemandFileBytes = 128 * 1024;
} // namespace

TSampleBank::TSampleBank(const std::string& soundFolder, AudioMixer& mixer, TSoundLog& log,
                         const std::atomic<bool>& stopping)
    : m_soundFolder(soundFolder), m_mixer(mixer), m_log(log), m_stop(stopping)
{
}

TSampleBank::~TSampleBank()
{
    // The worker uses this object's members, so it has to end before they are destroyed.
    // Destroying a thread that is still joinable would also terminate the process.
    if (m_sampleLoader.joinable())
        m_sampleLoader.join();
    FreeSamples();
}

void TSampleBank::StartLoadingSamples()
{
    // Assigning a new thread over a joinable one would terminate the process, so an earlier load
    // is awaited first.
    if (m_sampleLoader.joinable())
        m_sampleLoader.join();
    {
        const std::lock_guard<std::mutex> guard(m_loadingLock);
        // Set before the thread exists: a WaitForSamples right after this call must already see
        // the loading as under way.
        m_loadingSamples = true;
    }
    m_sampleLoader = std::thread([this] {
        platform::PrepareCrashStackForThisThread();
        LoadSamples();
        {
            const std::lock_guard<std::mutex> guard(m_loadingLock);
            m_loadingSamples = false;
        }
        // Notified after the guard is released, so that a woken waiter does not run straight into
        // the held lock.
        m_loadingDone.notify_all();
    });
}

void TSampleBank::WaitForSamples()
{
    std::unique_lock<std::mutex> lock(m_loadingLock);
    // The condition is tested before the first wait, so this returns at once when no loading was
    // started or it has already ended.
    m_loadingDone.wait(lock, [this] { return !m_loadingSamples; });
}

uint64_t TSampleBank::GetDecodedSampleBytes() const
{
    return m_mixer.GetDecodedSampleBytes();
}

void TSampleBank::FreeSamples()
{
    std::lock_guard<std::recursive_mutex> sampleGuard(m_sampleLock);
    for (const auto& [name, sample] : m_samples)
        m_mixer.FreeSample(sample);
    m_samples.clear();
}

void TSampleBank::LoadSamples()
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
        // On failure file_size returns the largest possible value, which would pass for a long
        // file. The error check sends such a file on to LoadSample instead, whose failure is
        // logged. A file of exactly 131072 bytes is still decoded now.
        if (std::filesystem::file_size(m_soundFolder + name, error) > kDecodeOnDemandFileBytes && !error) {
            m_decodedOnDemand.insert(name);
            continue;
        }
        const Handle sample = m_mixer.LoadSample(m_soundFolder + name, kMaxPlaybacksPerSample,
                                                 platform::audio::SampleOverride::LongestPlaying);
        if (sample != platform::audio::kNoHandle) {
            m_samples.emplace(name, sample);
        } else if (AudioMixer::GetLastError() != platform::audio::AudioError::Ok) {
            TSoundLog::Log("Soundplayer error: could not load " + name + ": Errorcode " +
                           IntToString(static_cast<int>(AudioMixer::GetLastError())) + " (" +
                           AudioMixer::GetLastErrorMessage() + ")");
        }
    }
    m_log.StoreError();
}

platform::audio::Handle TSampleBank::FindOrDecodeSample(const std::string& name)
{
    // StartSample already holds this lock when it calls; that works only because the mutex is
    // recursive.
    std::lock_guard<std::recursive_mutex> sampleGuard(m_sampleLock);
    if (const auto found = m_samples.find(name); found != m_samples.end())
        return found->second;
    if (m_decodedOnDemand.count(name) == 0)
        return platform::audio::kNoHandle;
    const Handle sample = m_mixer.LoadSample(m_soundFolder + name, kMaxPlaybacksPerSample,
                                             platform::audio::SampleOverride::LongestPlaying);
    if (sample == platform::audio::kNoHandle) {
        TSoundLog::Log("Soundplayer error: could not load " + name + ": Errorcode " +
                       IntToString(static_cast<int>(AudioMixer::GetLastError())) + " (" +
                       AudioMixer::GetLastErrorMessage() + ")");
        return platform::audio::kNoHandle;
    }
    // Later starts find the handle in m_samples and skip the decoding, until StopSample gives it
    // back.
    m_samples.emplace(name, sample);
    return sample;
}

SoundChannel TSampleBank::StartSample(const std::string& name, int frequencyPercent, int volume, bool loop)
{
    WaitForSamples();
    std::lock_guard<std::recursive_mutex> sampleGuard(m_sampleLock);
    const Handle sample = FindOrDecodeSample(name);
    if (sample == platform::audio::kNoHandle) {
        // A long sample that would not decode has been logged by FindOrDecodeSample, so only names
        // outside that list are reported here.
        if (m_decodedOnDemand.count(name) == 0)
            TSoundLog::Log("Sample playback failed - File not found: " + name);
        return kNoSoundChannel;
    }
    const Handle channel = m_mixer.GetSampleChannel(sample);
    if (channel == platform::audio::kNoHandle) {
        m_log.StoreError();
        return kNoSoundChannel;
    }
    int frequency = platform::audio::kDefaultFrequency;
    if (frequencyPercent != 100) {
        const auto attributes = m_mixer.GetChannelAttributes(channel);
        const int current = attributes ? attributes->frequency : platform::audio::kOutputRate;
        // The percentage applies to the channel's present rate: 44100 at 150 gives 66150 before
        // the cap. The product is taken in 64 bits so that it cannot overflow an int.
        frequency = std::min(static_cast<int>(int64_t(current) * frequencyPercent / 100), kMaxFrequency);
    }
    m_mixer.SetChannelAttributes(channel, frequency, volume, platform::audio::kKeepPan);
    m_mixer.SetChannelLooping(channel, loop);
    if (!m_mixer.PlayChannel(channel, true)) {
        m_log.StoreError();
        TSoundLog::Log("Sample playback failed, sound system error code " + IntToString(m_log.GetLastError()));
    }
    std::lock_guard<std::mutex> channelGuard(m_channelLock);
    // Replaces the entry of an earlier start of the same name, so GetSampleChannel and
    // SlideToSilence reach the latest one only.
    m_starts[name] = SampleStart{channel, sample};
    return channel;
}

bool TSampleBank::StillPlays(const SampleStart& start) const
{
    // Any state other than stopped counts as playing, provided the channel still belongs to the
    // same sample.
    if (m_mixer.IsChannelActive(start.channel) == platform::audio::ChannelState::Stopped)
        return false;
    const auto info = m_mixer.GetChannelInfo(start.channel);
    return info && info->type == platform::audio::ChannelType::Sample && info->sample == start.sample;
}

SoundChannel TSampleBank::GetSampleChannel(const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_channelLock);
    const auto found = m_starts.find(name);
    if (found == m_starts.end())
        return kNoSoundChannel;
    if (!StillPlays(found->second)) {
        // Ended starts are cleared out here, when somebody asks for them, rather than at the
        // moment they end.
        m_starts.erase(found);
        return kNoSoundChannel;
    }
    return found->second.channel;
}

void TSampleBank::StopSample(const std::string& name)
{
    WaitForSamples();
    std::lock_guard<std::recursive_mutex> sampleGuard(m_sampleLock);
    const auto found = m_samples.find(name);
    if (found == m_samples.end())
        return;
    m_mixer.StopSample(found->second);
    {
        std::lock_guard<std::mutex> channelGuard(m_channelLock);
        m_starts.erase(name);
    }
    if (m_decodedOnDemand.count(name) == 0)
        return;
    // Stopped, a long sample gives its frames back; it is decoded again when it starts again.
    m_mixer.FreeSample(found->second);
    // Erased after the free, which still needs the handle in the entry. The name stays in
    // m_decodedOnDemand, and that is how FindOrDecodeSample knows it may decode the file again.
    m_samples.erase(found);
}

bool TSampleBank::SlideToSilence(const std::string& name, int32_t timeMs)
{
    SoundChannel channel = kNoSoundChannel;
    int frequency = 0;
    {
        // Taken before GetSampleChannel takes the channel lock, which keeps the order of the two.
        // It is released before the slide, which works on the copied channel and frequency.
        std::lock_guard<std::recursive_mutex> sampleGuard(m_sampleLock);
        channel = GetSampleChannel(name);
        if (channel == kNoSoundChannel)
            return false;
        const auto attributes = m_mixer.GetChannelAttributes(ToHandle(channel));
        frequency = attributes ? attributes->frequency : 0;
    }
    // The frequency argument comes from the current rate: 44100 gives -441, and 0 is passed when
    // the attributes could not be read.
    m_mixer.SlideChannelAttributes(ToHandle(channel), -(frequency / 100), 0, -1, timeMs);
    return true;
}

bool TSampleBank::IsSampleLoaded(const std::string& name)
{
    WaitForSamples();
    std::lock_guard<std::recursive_mutex> guard(m_sampleLock);
    // A long sample counts as loaded even while it holds no frames. A short file that failed to
    // decode is in neither container and counts as missing.
    return m_samples.count(name) != 0 || m_decodedOnDemand.count(name) != 0;
}
