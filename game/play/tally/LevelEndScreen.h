#pragma once

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

class TBoard;
struct TRegularScreenElements;

// What every end of a level (the finish, the tally, the lost ending) needs of the game screen it plays on.
// The ends derive from it virtually: the screen's one end object answers for all of them.
class ILevelEndScreen
{
public:
    virtual ~ILevelEndScreen() = default;
    // The screen's root; null while the state has no screen.
    virtual GFX::TCompositeBlitter* LevelEndStage() const = 0;
    virtual const TRegularScreenElements& LevelEndElements() const = 0;
    virtual TBoard& GetBoard() = 0;
    // Nothing the player does reaches the level any more.
    virtual void StopPlayerInput() = 0;
};

} // namespace NoNo
