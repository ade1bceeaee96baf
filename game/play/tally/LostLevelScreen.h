#pragma once

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

class TBoard;
struct TRegularScreenElements;

// What the ending of a lost level needs of the game screen it plays on.
class ILostLevelScreen
{
public:
    virtual ~ILostLevelScreen() = default;
    // The screen's root; null while the state has no screen.
    virtual GFX::TCompositeBlitter* LevelEndStage() const = 0;
    virtual const TRegularScreenElements& LevelEndElements() const = 0;
    virtual TBoard& GetBoard() = 0;
    // Nothing the player does reaches the level any more.
    virtual void StopPlayerInput() = 0;
    // The professor is on his way out.
    virtual bool IsProfessorGoing() const = 0;
    // The golden doors close over the time picture, sliding on their own.
    virtual void CloseDoorsOverTime() = 0;
    // The lost level is left: for the tutorial when the rules offer it again, else for the temple screen.
    virtual void LeaveAfterLoss() = 0;
};

} // namespace NoNo
