#pragma once

#include <string>

namespace GFX {
class TBlitter;
class TMenuStateBase;
class TUserInteractionEvent;
} // namespace GFX

namespace NoNo {

class S40_GameMain;
class TGemCounter;
struct TProfileState;

// What the collapse run's end needs of the game screen it ends on.
class ICollapseRunEndScreen
{
public:
    virtual ~ICollapseRunEndScreen() = default;
    // The state the tallies' overlay and buttons belong to.
    virtual GFX::TMenuStateBase& TallyState() = 0;
    virtual S40_GameMain* RunOwner() const = 0;
    virtual TProfileState* RunProfile() const = 0;
    // The clock's picture; null without it.
    virtual GFX::TBlitter* RunClock() const = 0;
    // Null while the screen has no pile.
    virtual TGemCounter* RunGemPile() const = 0;
    virtual void PlayTallySound(const std::string& name) = 0;
    // Nothing the player does reaches the run any more.
    virtual void StopRunInput() = 0;
    // The main menu's button of the game screen, as the screen's own commands take it.
    virtual void RunCommand(const GFX::TUserInteractionEvent& event, const std::string& command) = 0;
    // Where the run leads after its tallies.
    virtual void LeaveAfterTallies() = 0;
};

} // namespace NoNo
