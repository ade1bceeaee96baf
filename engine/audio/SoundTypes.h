#pragma once

#include <cstdint>
#include <functional>

#include "platform/audio/AudioTypes.h"

// A channel as the sound player hands it out: the mixer's handle, 0 for no music, or kNoSoundChannel.
using SoundChannel = int64_t;
inline constexpr SoundChannel kNoSoundChannel = -1;
// Milliseconds since the start, as SDL counts them (tests give their own): the clock that goes on by
// itself, which paces the player's worker and on which queued samples and stops fall due.
using SoundTickSource = std::function<uint32_t()>;
// The highest rate the player sets a channel to, in Hz.
inline constexpr int kMaxFrequency = 100000;

inline platform::audio::Handle ToHandle(SoundChannel channel)
{
    return channel > 0 ? static_cast<platform::audio::Handle>(channel) : platform::audio::kNoHandle;
}
