#pragma once

#include "game/play/tally/LevelEndScreen.h"

namespace NoNo {

// What the ending of a lost level needs of the game screen it plays on.
class ILostLevelScreen : public virtual ILevelEndScreen
{
public:
    // The professor is on his way out.
    virtual bool IsProfessorGoing() const = 0;
    // The golden doors close over the time picture, sliding on their own.
    virtual void CloseDoorsOverTime() = 0;
    // The lost level is left: for the tutorial when the rules offer it again, else for the temple screen.
    virtual void LeaveAfterLoss() = 0;
};

} // namespace NoNo
