#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/audio/SoundTypes.h"
#include "platform/audio/AudioTypes.h"

class TSoundLog;

namespace platform::audio {
class AudioMixer;
}

// The samples of the sound folder (".ogg" and ".wav") and the channels they play on. Decoding them
// takes longer than everything else of the start together, so it runs beside the start; whoever
// needs a sample waits until they are all in.
class TSampleBank
{
public:
    // soundFolder ends in "/". Loading ends early once stopping is set (the player is going).
    TSampleBank(const std::string& soundFolder, platform::audio::AudioMixer& mixer, TSoundLog& log,
                const std::atomic<bool>& stopping);
    ~TSampleBank();
    TSampleBank(const TSampleBank&) = delete;
    TSampleBank& operator=(const TSampleBank&) = delete;

    void StartLoadingSamples();
    // Plays the sample on a free channel of its own; kNoSoundChannel for an unknown or broken one.
    SoundChannel StartSample(const std::string& name, int frequencyPercent, int volume, bool loop);
    // The channel of the sample's last start while that start still plays; kNoSoundChannel once it has
    // ended, by itself or stopped.
    SoundChannel GetSampleChannel(const std::string& name);
    void StopSample(const std::string& name);
    // Slides the sample's channel to silence; false when the sample plays on none.
    bool SlideToSilence(const std::string& name, int32_t timeMs);
    bool IsSampleLoaded(const std::string& name);
    // The memory the decoded samples take (those decoded so far while they are still loading).
    uint64_t GetDecodedSampleBytes() const;

private:
    // A start of a sample: its channel, and the sample that channel was made for.
    struct SampleStart
    {
        platform::audio::Handle channel = platform::audio::kNoHandle;
        platform::audio::Handle sample = platform::audio::kNoHandle;
    };

    void LoadSamples();
    void WaitForSamples();
    void FreeSamples();
    // Whether the start still plays: its channel is not stopped and is still one of the sample's. A channel
    // that ended stays with its sample, stopped, until a later start takes its slot and frees the handle.
    bool StillPlays(const SampleStart& start) const;
    // The sample's mixer handle, decoding a long sample now; none for an unknown or broken one.
    platform::audio::Handle FindOrDecodeSample(const std::string& name);

    std::string m_soundFolder;
    platform::audio::AudioMixer& m_mixer;
    TSoundLog& m_log;
    const std::atomic<bool>& m_stop;
    std::map<std::string, platform::audio::Handle> m_samples;
    // The long samples (the menus' jungle loops): decoded when they start, given back when they stop,
    // so that their frames take no memory while nothing plays them.
    std::set<std::string> m_decodedOnDemand;
    // The last start of each sample; the mixer alone knows when a start ends, so an entry may outlive it.
    std::map<std::string, SampleStart> m_starts;
    // Taken after the player's schedule lock, and in this order.
    std::recursive_mutex m_sampleLock;
    std::mutex m_channelLock;
    std::thread m_sampleLoader;
    std::mutex m_loadingLock;
    std::condition_variable m_loadingDone;
    bool m_loadingSamples = false;
};
