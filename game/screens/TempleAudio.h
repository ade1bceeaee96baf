#pragma once

// The sound calls of the temple map and the statue: to the game's sound player (SoundPlayerTempleAudio),
// or to whatever the map is handed instead (a test's recorder).

#include <cstdint>
#include <string>

#include "engine/foundation/MyTime.h"

namespace NoNo {

class ITempleAudio
{
public:
    using Channel = int64_t;
    static constexpr Channel kNoChannel = -1;

    virtual ~ITempleAudio() = default;

    virtual Channel StartSample(const std::string& name, int frequencyPercent, int volume, bool loop) = 0;
    virtual void PlaySample(const std::string& name, int frequencyPercent, int volume, bool loop) = 0;
    virtual void ScheduleSample(const std::string& name, const GFX::TMyTime& time, int frequencyPercent, int volume,
                                bool loop) = 0;
    virtual void StopSample(const std::string& name) = 0;
    virtual void FadeOutSample(const std::string& name, int32_t milliseconds) = 0;
    virtual void ClearScheduledSamples() = 0;
    // Slides the channel's volume (and, unless -1, its rate in per cent) over the time.
    virtual void SlideChannel(Channel channel, int volume, int frequencyPercent, int32_t milliseconds) = 0;
    // Brings the music up to the volume: restarted when it stopped, slid when it plays.
    virtual void RaiseMusic(int volume, int32_t milliseconds) = 0;
    // The frame time of the music's next sync point (now without music).
    virtual GFX::TMyTime GetMusicSyncTime() = 0;
};

// The game's sound player: each call does nothing while no host or no sound player runs.
ITempleAudio& SoundPlayerTempleAudio();

} // namespace NoNo
