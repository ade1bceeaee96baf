/*
 * Chooses which tune the game screen, the level's end and the tutorials play, and passes the calls
 * on to the sound player. The free functions hold the decisions and see only the IGameMusicOutput
 * they are given, so they work the same on another output. They decide from three things they read
 * back: the loaded module's name, the music state and whether the channel is really sounding.
 * EnsureGameMusic is the one place that takes a turn between the two game tunes.
 */
#include "game/play/states/GameMusic.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/Service.h"
#include "engine/host/GameBase.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

constexpr int32_t kTutorialFadeInMs = 1000;

// Each call does nothing while no host or no sound player runs.
class TSoundPlayerMusic final : public IGameMusicOutput
{
public:
    std::string GetModule() override
    {
        TSoundPlayer* sound = Player();
        return sound != nullptr ? sound->GetMusicName() : std::string();
    }
    int GetState() override
    {
        TSoundPlayer* sound = Player();
        // With no player the state reads as kNoModule, so StartLevelMusic goes to EnsureGameMusic,
        // where Load returns false and Play is not called.
        return sound != nullptr ? sound->GetMusicState() : kNoModule;
    }
    void SetState(int state) override
    {
        if (TSoundPlayer* sound = Player())
            sound->SetMusicState(state);
    }
    bool IsActive() override
    {
        TSoundPlayer* sound = Player();
        return sound != nullptr && sound->IsMusicActive();
    }
    bool Load(const std::string& module, int syncRows, bool loop) override
    {
        TSoundPlayer* sound = Player();
        return sound != nullptr && sound->LoadMusic(module, syncRows, loop);
    }
    void Play() override
    {
        if (TSoundPlayer* sound = Player())
            sound->PlayMusic();
    }
    void SlideVolume(int volume, int32_t milliseconds) override
    {
        if (TSoundPlayer* sound = Player())
            sound->SlideChannel(sound->GetMusicChannel(), volume, -1, milliseconds);
    }
    void RestoreStoredVolume() override
    {
        if (TSoundPlayer* sound = Player())
            sound->SetMusicVolume(sound->GetMusicVolume());
    }
    int32_t TakeGameTuneTurn() override
    {
        // The count lives in the game control, so it outlasts a single screen. A null control, or
        // one that keeps no turns, gives 1, which picks the first tune each time.
        auto* turns = dynamic_cast<IGameTuneTurns*>(GFX::TService<GFX::IGameControl>::Get());
        return turns != nullptr ? turns->TakeGameTuneTurn() : 1;
    }

private:
    static TSoundPlayer* Player()
    {
        // Looked up anew on every call, because the static output could otherwise keep a pointer
        // to a player that is gone.
        GFX::TGameBase* host = GetScreenHost();
        return host != nullptr ? host->GetSoundPlayer() : nullptr;
    }
};

} // namespace

IGameMusicOutput& SoundPlayerMusic()
{
    static TSoundPlayerMusic player;
    return player;
}

void EnsureGameMusic(IGameMusicOutput& music)
{
    const std::string module = music.GetModule();
    if (module == kWinTune || module.empty()) {
        // The turn is used up even if the load then fails. Turn 1 is odd and gives "Land Of
        // Fantasy.mo3", turn 2 gives "welcome.mo3", turn 3 the first again.
        const int32_t turn = music.TakeGameTuneTurn();
        if (music.Load(turn % 2 != 0 ? "Land Of Fantasy.mo3" : "welcome.mo3", 4, true))
            music.Play();
        return;
    }
    // Any other module stays loaded and takes no turn; it is only started again when its channel
    // has gone silent.
    if (!music.IsActive())
        music.Play();
}

void FadeOutWinTune(IGameMusicOutput& music)
{
    if (music.GetModule() == kWinTune)
        music.SlideVolume(0, kWinTuneFadeMs);
}

void StartLevelMusic(IGameMusicOutput& music)
{
    if (music.GetState() != IGameMusicOutput::kPlaying) {
        EnsureGameMusic(music);
    } else if (music.IsActive() && music.GetModule() != kWinTune) {
        music.SlideVolume(100, 3000);
    } else if (music.IsActive()) {
        EnsureGameMusic(music);
    } else {
        // The state still says playing though the channel is silent. It is set back to loaded
        // before EnsureGameMusic starts the tune again or loads the next one.
        music.SetState(IGameMusicOutput::kLoaded);
        EnsureGameMusic(music);
    }
}

void StartTutorialMusic(IGameMusicOutput& music)
{
    if (music.GetModule() == "story.mo3")
        music.Load("welcome.mo3", 4, true);
    if (music.GetState() == IGameMusicOutput::kPlaying && music.IsActive()) {
        // A tune that plays on comes back from the menu's fade instead of starting over.
        music.SlideVolume(100, kTutorialFadeInMs);
    } else {
        music.SetState(IGameMusicOutput::kLoaded);
        music.Play();
    }
    music.RestoreStoredVolume();
}

} // namespace NoNo
