#pragma once

#include <cstdint>
#include <string>

// Values shared by the mixer's callers. The numbers follow the conventions the game's sound code was written
// against: volumes 0 … 100, pan −100 (left) … 100 (right), frequencies in Hz, times in milliseconds, and
// "keep" markers for attributes that a call should leave alone.
namespace platform::audio {
// Samples, channels and music modules share one handle space; 0 is never a valid handle.
using Handle = std::uint32_t;
constexpr Handle kNoHandle = 0;

// The interface level of this mixer, reported by AudioMixer::GetVersion (major in the high word).
constexpr std::uint32_t kInterfaceVersion = 0x10002;

// The mixer always produces signed 16-bit stereo at this rate.
constexpr int kOutputRate = 44100;

constexpr int kMinFrequency = 100;
constexpr int kMaxFrequency = 100000;

// Attribute arguments that leave the attribute as it is. For frequencies any negative value keeps the rate
// (callers that only want a volume slide pass a negative rate); 0 in SetChannelAttributes restores the
// channel's default rate.
constexpr int kKeepFrequency = -1;
constexpr int kDefaultFrequency = 0;
constexpr int kKeepVolume = -1;
constexpr int kKeepPan = -101;

// Error codes, stored per thread after every call (Ok after a success).
enum class AudioError : int
{
    Ok = 0,
    Memory = 1,
    FileOpen = 2,
    Driver = 3,
    BadHandle = 5,
    Format = 6,
    Init = 8,
    Start = 9,
    Already = 14,
    NoChannel = 18,
    IllegalType = 19,
    IllegalParam = 20,
    NoPlay = 24,
    Empty = 31,
    FileFormat = 41,
    Unknown = -1,
};

// A short English name of an error code, for log lines.
const char* DescribeError(AudioError error);

enum class ChannelState : int
{
    Stopped = 0,
    Playing = 1,
    Stalled = 2,
    Paused = 3,
};

enum class ChannelType : int
{
    Sample = 1,
    Music = 2,
};

// What happens when a sample with all its playbacks busy is asked for another channel.
enum class SampleOverride
{
    None,           // fail with NoChannel
    LongestPlaying, // take over the playback that started first
    LowestVolume,   // take over the quietest playback
};

// The two groups with a global volume of their own.
enum class VolumeGroup
{
    Samples,
    Music,
};

struct ChannelAttributes
{
    int frequency = 0; // Hz
    int volume = 0;    // 0 … 100
    int pan = 0;       // −100 … 100
};

struct ChannelInfo
{
    ChannelType type = ChannelType::Sample;
    int defaultFrequency = 0; // the rate a new channel plays at
    int sourceChannels = 0;   // 1 mono, 2 stereo
    bool looping = false;
    Handle sample = kNoHandle; // the sample a sample channel belongs to
};

struct SampleInfo
{
    int frequency = 0;
    int sourceChannels = 0;
    std::uint64_t frames = 0;
    int maxPlaybacks = 0;
};

// A module's position: the order and the row times the module's position scaler, plus the elapsed part of the
// row in the same units (with scaler 100: row × 100 + hundredths of a row).
struct MusicPosition
{
    int order = 0;
    int scaledRow = 0;

    // The order in the low 16 bits and the scaled row in the high 16 bits.
    std::uint32_t Packed() const
    {
        return (std::uint32_t(order) & 0xFFFFu) | ((std::uint32_t(scaledRow) & 0xFFFFu) << 16);
    }
};

struct MusicFlags
{
    bool loop = false;
    bool volumeRamping = true; // soften note starts and ends to avoid clicks
};

// Where the mixed sound goes.
enum class OutputMode
{
    Automatic, // the SDL audio device; a silent clock when none can be opened
    Silent,    // no device: a clock thread mixes into nothing, so time still passes
    Offline,   // nothing runs by itself: the caller mixes with AudioMixer::MixInto
};

enum class OutputKind
{
    None,
    Device,
    SilentClock,
    Offline,
};
} // namespace platform::audio
