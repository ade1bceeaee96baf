#pragma once

#include <cstdint>
#include <string>

#include "game/play/tally/LevelEndScreen.h"

namespace GFX {
class TBlitter;
} // namespace GFX

namespace NoNo {

class TLevelPlay;

// What the finish of a solved level needs of the game screen it plays on.
class ILevelFinishScreen : public virtual ILevelEndScreen
{
public:
    virtual TLevelPlay& GetPlay() = 0;
    virtual void PlaySound(const std::string& name) = 0;
    // The solved picture's title over the board; null without a title.
    virtual GFX::TBlitter* ShowSolutionTitle() = 0;
    // The level's comment; empty without one.
    virtual std::string LevelComment() const = 0;
    // The professor rises beside the board and reads the comment until he is closed.
    virtual void ReadLevelComment(const std::string& comment) = 0;
    virtual bool IsProfessorUp() const = 0;
    virtual void DismissProfessor(bool wait) = 0;
    // The game's music slides to silence over the time.
    virtual void FadeOutMusic(int32_t milliseconds) = 0;
    // The level-complete tune, played once.
    virtual void PlayWinTune() = 0;
    // The tallies of the solved level follow.
    virtual void StartTallies() = 0;
    // The level is left for wherever the quest (or the level editor) leads.
    virtual void LeaveForNextScreen() = 0;
};

} // namespace NoNo
