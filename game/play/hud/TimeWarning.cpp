/*
 * Couples a looping tick sample to a blinking time display for the last seconds of a level. The
 * display's alpha state is the memory of the warning: while the alpha is not fixed, OnSecond takes
 * the warning as running and steers the tick, otherwise it starts tick and blink together. End
 * sets a plain alpha again and fades the tick. The sound calls go through ITimeWarningSound, whose
 * adapter here looks up the player singleton on each call, so a player that comes or goes in
 * between does no harm.
 */
#include "game/play/hud/TimeWarning.h"

#include <algorithm>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/render/Blitter.h"

namespace NoNo {

namespace {

constexpr int kSameRate = -1;
constexpr int32_t kTickFadeMs = 10;

// Each call does nothing while no sound player runs.
class TSoundPlayerWarningSound final : public ITimeWarningSound
{
public:
    void StopSample(const std::string& name) override
    {
        if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
            sound->StopSample(name);
    }
    void ScheduleSample(const std::string& name, const GFX::TMyTime& time, int frequencyPercent, int volume,
                        bool loop) override
    {
        if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
            sound->ScheduleSample(name, time, frequencyPercent, volume, loop);
    }
    void FadeOutSample(const std::string& name, int32_t milliseconds) override
    {
        if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
            sound->FadeOutSample(name, milliseconds);
    }
    Channel GetSampleChannel(const std::string& name) override
    {
        TSoundPlayer* sound = TSoundPlayer::GetSingleton();
        return sound != nullptr ? sound->GetSampleChannel(name) : kNoChannel;
    }
    void SlideChannel(Channel channel, int volume, int frequencyPercent, int32_t milliseconds) override
    {
        TSoundPlayer* sound = TSoundPlayer::GetSingleton();
        if (sound != nullptr && channel != kNoChannel)
            sound->SlideChannel(channel, volume, frequencyPercent, milliseconds);
    }
    GFX::TMyTime GetMusicSyncTime() override
    {
        TSoundPlayer* sound = TSoundPlayer::GetSingleton();
        return sound != nullptr ? sound->GetMusicSyncTime() : GFX::TMyTime::Now();
    }
    int32_t GetMusicPeriod() override
    {
        const TSoundPlayer* sound = TSoundPlayer::GetSingleton();
        return sound != nullptr ? sound->GetMusicPeriod() : 0;
    }
};

} // namespace

ITimeWarningSound& SoundPlayerWarningSound()
{
    static TSoundPlayerWarningSound player;
    return player;
}

// The slide lasts as long as the time left: 7 seconds give 7000 ms up to volume 80. Called again a
// second later it gets 6000 ms, so the end point stays the time-out. Negative seconds count as 0.
void TTimeWarning::RaiseTick(ITimeWarningSound& sound, int32_t secondsLeft)
{
    const ITimeWarningSound::Channel tick = sound.GetSampleChannel(kTickSample);
    if (tick != ITimeWarningSound::kNoChannel)
        sound.SlideChannel(tick, kLoudestTick, kSameRate, std::max(secondsLeft, 0) * 1000);
}

int32_t TTimeWarning::StartVolume(int32_t secondsLeft, int32_t warningSeconds)
{
    // This also keeps the division below from a zero divisor.
    if (warningSeconds <= 0)
        return kLoudestTick;
    // Multiplied before the integer division, or the fraction would be lost: 20 seconds left of 30
    // give 80 * 10 / 30 = 26. With all 30 left the tick starts at 0.
    return kLoudestTick * std::max(warningSeconds - secondsLeft, 0) / warningSeconds;
}

bool TTimeWarning::IsShowing(const GFX::TBlitter& display)
{
    return !display.IsAlphaFixed();
}

bool TTimeWarning::OnSecond(ITimeWarningSound& sound, GFX::TBlitter* display, int32_t secondsLeft,
                            int32_t warningSeconds)
{
    if (display == nullptr)
        return false;
    if (IsShowing(*display)) {
        RaiseTick(sound, secondsLeft);
        return false;
    }
    sound.StopSample(kTickSample);
    // The tick starts on the music's sync point and the blink takes the sync pattern as its
    // period, which keeps the two in step.
    sound.ScheduleSample(kTickSample, sound.GetMusicSyncTime(), 100, StartVolume(secondsLeft, warningSeconds), true);
    const int32_t period = sound.GetMusicPeriod();
    auto blink =
        std::make_unique<GFX::TEaseInOutTIF>(period > 0 ? period : kBlinkWithoutMusicMs, GFX::TEaseInOutTIF::kEaseInOut,
                                             GFX::RepeatMode::RepeatBackForth, -1);
    blink->SetExponent(kBlinkExponent);
    display->SetAlphaFader(std::move(blink));
    return true;
}

void TTimeWarning::End(ITimeWarningSound& sound, GFX::TBlitter* display)
{
    // The tick is faded below even when there is no display.
    if (display != nullptr)
        display->SetAlpha(1.0f);
    sound.FadeOutSample(kTickSample, kTickFadeMs);
}

} // namespace NoNo
