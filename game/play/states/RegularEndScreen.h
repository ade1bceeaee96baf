#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/foundation/Rect.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class S40_GameMain;
class TBoard;
class IGameMusicOutput;
class TGemCounter;
class TLevelPlay;
struct TGameScreenPlaces;
struct TProfileState;
struct TRegularScreenElements;

// What the level's end needs of the game screen it ends on.
class IRegularEndScreen
{
public:
    virtual ~IRegularEndScreen() = default;
    // Null while the state has no screen.
    virtual GFX::TCompositeBlitter* EndStage() const = 0;
    virtual S40_GameMain* GetOwner() const = 0;
    virtual TBoard& GetBoard() = 0;
    virtual TLevelPlay& GetPlay() = 0;
    // Where the screen's music goes.
    virtual IGameMusicOutput& Music() = 0;
    virtual TProfileState* PlayerProfile() const = 0;
    virtual bool IsPlayTest() const = 0;
    // Empty while the state has no screen.
    virtual const TRegularScreenElements& GetScreenElements() const = 0;
    // Null while the state has no screen.
    virtual const TGameScreenPlaces* Places() const = 0;
    virtual GFX::TMyRect GetBoardArea() const = 0;
    // Null while the screen has no pile.
    virtual TGemCounter* GetGemCounter() const = 0;
    // One of the glue pots of the head-up display; null without it.
    virtual GFX::TBlitter* TallyGluePot(int32_t index) const = 0;
    // The screen's buttons answer clicks again (those the tally put on the screen among them).
    virtual void ConnectButtons() = 0;
    // onFrame runs on each of the host's frames while the screen stays connected.
    virtual void ConnectEachFrame(std::function<void()> onFrame) = 0;
    // Nothing the player does reaches the level any more.
    virtual void StopPlayerInput() = 0;
    virtual void PlaySound(const std::string& name) = 0;
    // The professor rises and says the text, without the focus or the board.
    virtual void ProfessorRemarks(const std::string& text, bool closeButtons) = 0;
    virtual bool IsProfessorUp() const = 0;
    virtual bool IsProfessorLeaving() const = 0;
    virtual void DismissProfessor(bool wait) = 0;
    // then runs once he has let go of the board (after his leaving with wait).
    virtual void DismissProfessor(bool wait, std::function<void()> then) = 0;
    // The golden doors close over the time picture.
    virtual void CloseTimeDoors() = 0;
    // The level was won: tallies, profile record, then on to the next screen.
    virtual void OnBoardSolved() = 0;
    // Leaves the level: to the temple screen (toTemple) or wherever the quest leads.
    virtual void LeaveToNextScreen(bool toTemple) = 0;
};

} // namespace NoNo
