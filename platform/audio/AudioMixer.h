#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioTypes.h"
#include "platform/audio/ChannelTable.h"

namespace platform::audio {
class AudioOutput;

// The game's sound library: samples decoded from WAV and Ogg Vorbis files, played on channels with their own
// frequency, volume and pan (each of which can slide over a time), and tracker modules played through
// libopenmpt. Everything is mixed here into signed 16-bit stereo at kOutputRate and handed to the SDL audio
// device; without a device the mixer runs silently on a clock of its own, and tests mix offline with MixInto.
//
// The volumes are applied in this mixer only (channel volume × group volume × master volume); the system's
// mixer is never touched.
//
// Every call is safe from any thread and returns quickly: files are read and decoded before the lock is taken,
// and the lock is held only for bookkeeping and for mixing one device buffer. A call that fails returns false,
// kNoHandle or an empty optional and stores an error code for the calling thread (GetLastError); a call that
// succeeds stores AudioError::Ok.
//
// Playback time is counted in mixed frames: slides and the ends of samples happen as frames are mixed, so an
// offline test sees exactly the same timing as the device.
class AudioMixer
{
public:
    struct InitOptions
    {
        OutputMode mode = OutputMode::Automatic;
    };

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The process-wide mixer the game uses (tests make their own).
    static AudioMixer& Shared();

    static std::uint32_t GetVersion() { return kInterfaceVersion; }
    static AudioError GetLastError();
    // The last error of the calling thread with its detail, e.g. "WAV: no data chunk".
    static std::string GetLastErrorMessage();

    // Starts output. Without a usable device (none present, or SDL_AUDIODRIVER names one that cannot be
    // opened) Automatic falls back to the silent clock and still succeeds. Already when initialised.
    bool Init(const InitOptions& options);
    bool Init() { return Init(InitOptions{}); }
    // Stops output and frees every sample, channel and module.
    void Free();
    bool IsInitialised() const;
    OutputKind GetOutputKind() const;

    // Resumes and pauses the whole output; while paused no time passes for any channel.
    bool Start();
    bool Pause();

    // The master volume (0 … 100), applied to the final mix.
    int GetMasterVolume() const;
    bool SetMasterVolume(int volume);
    // The global volume (0 … 100) of all sample channels or all module channels.
    int GetGlobalVolume(VolumeGroup group) const;
    bool SetGlobalVolume(VolumeGroup group, int volume);

    // Samples. maxPlaybacks (1 … 65535) is how many channels of the sample may play at once.
    Handle LoadSample(const std::string& path, int maxPlaybacks, SampleOverride override);
    Handle LoadSampleFromMemory(const void* bytes, std::size_t size, int maxPlaybacks, SampleOverride override);
    bool FreeSample(Handle sample);
    std::optional<SampleInfo> GetSampleInfo(Handle sample) const;
    // The memory the decoded frames of every loaded sample take.
    std::uint64_t GetDecodedSampleBytes() const;
    // A new stopped channel of the sample at its default attributes (its own rate, volume 100, centre pan, no
    // loop). When every playback is busy the sample's override rule decides; the channel taken over stops and
    // its handle becomes invalid. onlyNew refuses to take over.
    Handle GetSampleChannel(Handle sample, bool onlyNew = false);
    // Stops every channel of the sample.
    bool StopSample(Handle sample);

    // Channels (sample channels and modules alike).
    // Starts or resumes; restart plays from the beginning. A stopped channel always starts from the beginning.
    bool PlayChannel(Handle channel, bool restart);
    bool StopChannel(Handle channel);
    bool PauseChannel(Handle channel);
    // Stopped for a handle that is not (or no longer) valid.
    ChannelState IsChannelActive(Handle channel) const;
    // frequency: Hz, kDefaultFrequency for the channel's own rate, negative keeps; volume: 0 … 100, negative
    // keeps; pan: −100 … 100, below −100 keeps. Values beyond the ranges are clamped. Setting an attribute
    // ends its slide.
    bool SetChannelAttributes(Handle channel, int frequency, int volume, int pan);
    std::optional<ChannelAttributes> GetChannelAttributes(Handle channel) const;
    // Slides each given attribute linearly from its current value to the target over timeMs; an attribute
    // that is kept (frequency 0 or negative, volume negative, pan below −100) goes on as it was, slide and
    // all. A new slide of an attribute replaces its running slide; a time of 0 sets at once.
    bool SlideChannelAttributes(Handle channel, int frequency, int volume, int pan, int timeMs);
    bool IsChannelSliding(Handle channel) const;
    bool SetChannelLooping(Handle channel, bool loop);
    std::optional<ChannelInfo> GetChannelInfo(Handle channel) const;
    // The playing position of a sample channel in frames of the sample.
    std::optional<std::uint64_t> GetSamplePosition(Handle channel) const;

    // Modules. The handle is also the module's channel. Looping modules start again at their end.
    Handle LoadMusic(const std::string& path, MusicFlags flags);
    Handle LoadMusicFromMemory(const void* bytes, std::size_t size, MusicFlags flags);
    bool FreeMusic(Handle music);
    // The module's current tempo in beats per minute.
    std::optional<int> GetMusicTempo(Handle music) const;
    // How many units a row is divided into in positions (1 … 256, 1 after loading).
    bool SetMusicPositionScaler(Handle music, int scaler);
    std::optional<MusicPosition> GetMusicPosition(Handle music) const;

    // Mixes the next `frames` interleaved stereo frames. The output calls this by itself; with OutputMode::Offline
    // the caller does, and that is the only way time passes. Writes silence when not initialised.
    void MixInto(std::int16_t* interleaved, std::size_t frames);
    // Lets `frames` frames of playback time pass without producing them, as the output does where no one can
    // hear (the silent clock, SDL's dummy driver): samples end, slides run and modules move on through their
    // rows as when mixed, at a small part of the cost.
    void SkipFrames(std::size_t frames);
    // How many frames have been mixed since Init: the mixer's clock.
    std::uint64_t GetMixedFrames() const;

private:
    bool SetPaused(bool paused);
    bool CheckInitialisedLocked() const;
    void MixLocked(std::int16_t* interleaved, std::size_t frames);
    // A null accumulator lets the channels' time pass without mixing them.
    void AdvanceChannelsLocked(float* accumulator, std::size_t frames);

    mutable std::mutex m_mutex;
    bool m_initialised = false;
    bool m_paused = false;
    std::uint64_t m_mixedFrames = 0;
    int m_masterVolume = 100;
    int m_sampleVolume = 100;
    int m_musicVolume = 100;
    ChannelTable m_table;
    std::vector<float> m_accumulator;
    OutputKind m_outputKind = OutputKind::None;
    // Created and destroyed outside m_mutex: its threads take that lock to mix.
    std::unique_ptr<AudioOutput> m_output;
    std::mutex m_outputMutex;
};
} // namespace platform::audio
