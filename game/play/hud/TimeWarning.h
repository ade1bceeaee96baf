#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/MyTime.h"

namespace GFX {
class TBlitter;
} // namespace GFX

namespace NoNo {

// The sound calls of the clock's warning: to the game's sound player (SoundPlayerWarningSound), or to
// whatever the time display is handed instead (a test's recorder).
class ITimeWarningSound
{
public:
    using Channel = int64_t;
    static constexpr Channel kNoChannel = -1;

    virtual ~ITimeWarningSound() = default;
    virtual void StopSample(const std::string& name) = 0;
    virtual void ScheduleSample(const std::string& name, const GFX::TMyTime& time, int frequencyPercent, int volume,
                                bool loop) = 0;
    virtual void FadeOutSample(const std::string& name, int32_t milliseconds) = 0;
    // The channel the sample last started on, kNoChannel before it has started.
    virtual Channel GetSampleChannel(const std::string& name) = 0;
    // Slides the channel's volume (and, unless -1, its rate in per cent) over the time.
    virtual void SlideChannel(Channel channel, int volume, int frequencyPercent, int32_t milliseconds) = 0;
    // The frame time of the music's next sync point (now without music).
    virtual GFX::TMyTime GetMusicSyncTime() = 0;
    // One sync pattern of the music in milliseconds; 0 without music.
    virtual int32_t GetMusicPeriod() = 0;
};

// The game's sound player: each call does nothing while none runs.
ITimeWarningSound& SoundPlayerWarningSound();

// The clock's warning as the time runs short: the time display blinks in the music's beat and a
// tick starts, the quieter the more time is left, and grows louder until the time is out.
class TTimeWarning
{
public:
    static constexpr const char* kTickSample = "ticktock.ogg";
    static constexpr int32_t kLoudestTick = 80;
    static constexpr float kBlinkExponent = 0.8f;
    // One blink without music, as long as a sync pattern of the game's usual tempo.
    static constexpr int32_t kBlinkWithoutMusicMs = 480;
    // How long the tick is given to start before it is told to grow louder.
    static constexpr int32_t kTickStartMs = 500;

    // Once a second while 1 ≤ seconds left ≤ the warning's seconds. The first call starts the blink
    // and the tick and returns true: the caller tells the tick to rise (RaiseTick) once it has had
    // kTickStartMs to start. Every later call keeps the tick rising towards its loudest at the
    // time-out, also when it started too late for the first. Nothing without a time display.
    static bool OnSecond(ITimeWarningSound& sound, GFX::TBlitter* display, int32_t secondsLeft, int32_t warningSeconds);
    // The tick grows towards its loudest by the time-out, the seconds left from now.
    static void RaiseTick(ITimeWarningSound& sound, int32_t secondsLeft);
    // The display stops blinking and the tick is silenced: the time is no longer short, or the
    // screen is covered.
    static void End(ITimeWarningSound& sound, GFX::TBlitter* display);
    // Whether the display blinks (or fades for another reason: then no warning starts).
    static bool IsShowing(const GFX::TBlitter& display);
    // The tick's volume when the warning starts.
    static int32_t StartVolume(int32_t secondsLeft, int32_t warningSeconds);
};

} // namespace NoNo
