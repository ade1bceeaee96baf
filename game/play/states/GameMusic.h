#pragma once

// The music of the game screen, the level's finish and the tutorials. The calls go to the game's
// sound player unless the screen that plays them is handed another IGameMusicOutput (a test's recorder).

#include <cstdint>
#include <string>

namespace NoNo {

class IGameMusicOutput
{
public:
    // The sound player's music states.
    static constexpr int kPlaying = 0;
    static constexpr int kNoModule = 1;
    static constexpr int kLoaded = 2;

    virtual ~IGameMusicOutput() = default;

    // The module last loaded, empty when none.
    virtual std::string GetModule() = 0;
    virtual int GetState() = 0;
    virtual void SetState(int state) = 0;
    // Whether the module's channel is playing now.
    virtual bool IsActive() = 0;
    virtual bool Load(const std::string& module, int syncRows, bool loop) = 0;
    virtual void Play() = 0;
    // Slides the music's volume over the time; its rate stays.
    virtual void SlideVolume(int volume, int32_t milliseconds) = 0;
    // The music volume becomes the stored setting again.
    virtual void RestoreStoredVolume() = 0;
    // The game tunes taken so far in this run, counting this one: 1 for the first.
    virtual int32_t TakeGameTuneTurn() = 0;
};

// Whoever keeps the count of game tunes for the whole run (the game control).
class IGameTuneTurns
{
public:
    virtual ~IGameTuneTurns() = default;
    virtual int32_t TakeGameTuneTurn() = 0;
};

// The game's sound player's music: each call does nothing while no host or no sound player runs.
IGameMusicOutput& SoundPlayerMusic();

constexpr const char* kWinTune = "win3.mo3";

// After the level-complete tune, or with none loaded, the next game tune starts: the two game tunes
// take turns, the first of the run is "Land Of Fantasy.mo3". A stopped tune starts again; a playing
// one plays on.
void EnsureGameMusic(IGameMusicOutput& music);

// Leaving a level: the level-complete tune fades out (any other tune plays on); EnsureGameMusic
// follows once the next screen is asked for.
void FadeOutWinTune(IGameMusicOutput& music);
constexpr int32_t kWinTuneFadeMs = 400;

// The game screen's music as a level starts: a tune that plays on from the screens before comes
// back to full volume; the level-complete tune, or silence, gives way to the next game tune.
void StartLevelMusic(IGameMusicOutput& music);

// The story's tune gives way to the welcome tune as a tutorial starts; the music plays at the stored
// volume.
void StartTutorialMusic(IGameMusicOutput& music);

} // namespace NoNo
