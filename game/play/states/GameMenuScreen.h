#pragma once

#include <cstdint>
#include <string>

class TAbstractStateManager;

namespace GFX {
class TTrackableListener;
}

namespace NoNo {

class S40_GameMain;
class TBoard;
class IGameMusicOutput;
class TGemCounter;
class TLevelPlay;

// What the pause and the in-game menu need of the game screen they come over.
class IGameMenuScreen
{
public:
    virtual ~IGameMenuScreen() = default;
    // The manager the boxes come in through; null while the screen is no state of one.
    virtual TAbstractStateManager* MenuManager() const = 0;
    // The listener that hears the boxes' results: it goes with the screen.
    virtual GFX::TTrackableListener& MenuListener() = 0;
    virtual bool HasScreen() const = 0;
    virtual S40_GameMain* GetOwner() const = 0;
    virtual TBoard& GetBoard() = 0;
    virtual TLevelPlay& GetPlay() = 0;
    // Where the screen's music goes.
    virtual IGameMusicOutput& Music() = 0;
    // Null while the screen has no pile.
    virtual TGemCounter* GemPile() const = 0;
    virtual bool IsPlayTest() const = 0;
    virtual bool IsLevelFinishing() const = 0;
    // A trap or the glue's flight still playing.
    virtual bool IsMishapPlaying() const = 0;
    virtual bool IsHandlerRunning() const = 0;
    virtual bool IsProfessorUp() const = 0;
    virtual void DismissProfessor(bool wait) = 0;
    // A time warning stops, to start again with its tick.
    virtual void EndTimeWarning() = 0;
    // The board built anew; the sweep (a state-change animation) brings it in, none (-1) shows it as it stood.
    virtual void PlaceBoardAgain(int32_t sweep) = 0;
    // The menu's result; false in `resume` ends the box.
    virtual void OnGameMenuResult(const std::string& result, bool& resume) = 0;
    // Nothing the player does reaches the level any more.
    virtual void StopPlayerInput() = 0;
    virtual void SaveSuspendedGame() = 0;
    // Leaves the level: to the temple screen (toTemple) or wherever the quest leads.
    virtual void LeaveToNextScreen(bool toTemple) = 0;
};

} // namespace NoNo
