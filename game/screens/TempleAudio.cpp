/*
 * Forwards the temple map's sound calls to the host's sound player. The adapter keeps no player of
 * its own: Player() looks it up on each call, so a player that comes or goes between two calls is
 * noticed.
 */
#include "game/screens/TempleAudio.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/host/GameBase.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

// Each call does nothing while no host or no sound player runs.
class TSoundPlayerAudio final : public ITempleAudio
{
public:
    Channel StartSample(const std::string& name, int frequencyPercent, int volume, bool loop) override
    {
        TSoundPlayer* sound = Player();
        // A caller may keep kNoChannel and pass it on: SlideChannel below ignores it.
        return sound != nullptr ? sound->StartSample(name, frequencyPercent, volume, loop) : kNoChannel;
    }
    void PlaySample(const std::string& name, int frequencyPercent, int volume, bool loop) override
    {
        if (TSoundPlayer* sound = Player())
            sound->PlaySample(name, frequencyPercent, volume, loop);
    }
    void ScheduleSample(const std::string& name, const GFX::TMyTime& time, int frequencyPercent, int volume,
                        bool loop) override
    {
        if (TSoundPlayer* sound = Player())
            sound->ScheduleSample(name, time, frequencyPercent, volume, loop);
    }
    void StopSample(const std::string& name) override
    {
        if (TSoundPlayer* sound = Player())
            sound->StopSample(name);
    }
    void FadeOutSample(const std::string& name, int32_t milliseconds) override
    {
        if (TSoundPlayer* sound = Player())
            sound->FadeOutSample(name, milliseconds);
    }
    void ClearScheduledSamples() override
    {
        if (TSoundPlayer* sound = Player())
            sound->ClearScheduledSamples();
    }
    void SlideChannel(Channel channel, int volume, int frequencyPercent, int32_t milliseconds) override
    {
        TSoundPlayer* sound = Player();
        if (sound != nullptr && channel != kNoChannel)
            sound->SlideChannel(channel, volume, frequencyPercent, milliseconds);
    }
    void RaiseMusic(int volume, int32_t milliseconds) override
    {
        TSoundPlayer* sound = Player();
        if (sound == nullptr)
            return;
        // PlayMusic comes first because a slide needs a channel. The channel is asked for again
        // afterwards, since the one read in this test was kNoChannel.
        if (sound->GetMusicChannel() == TSoundPlayer::kNoChannel)
            sound->PlayMusic();
        sound->SlideChannel(sound->GetMusicChannel(), volume, -1, milliseconds);
    }
    GFX::TMyTime GetMusicSyncTime() override
    {
        TSoundPlayer* sound = Player();
        // Callers add offsets to this time, so without a player they get the present moment as a
        // usable start.
        return sound != nullptr ? sound->GetMusicSyncTime() : GFX::TMyTime::Now();
    }

private:
    static TSoundPlayer* Player()
    {
        GFX::TGameBase* host = GetScreenHost();
        return host != nullptr ? host->GetSoundPlayer() : nullptr;
    }
};

} // namespace

ITempleAudio& SoundPlayerTempleAudio()
{
    // Built on the first call and shared by all callers. It has no data members, so sharing it
    // mixes no state.
    static TSoundPlayerAudio player;
    return player;
}

} // namespace NoNo
