#pragma once

namespace NoNo {

class TGemCounter;

// What the collapse menu's way in needs of the game screen it opens over.
class ICollapseMenuScreen
{
public:
    virtual ~ICollapseMenuScreen() = default;
    virtual bool IsProfessorStanding() const = 0;
    // The professor leaves at once, giving the board back to play.
    virtual void SendProfessorAway() = 0;
    // Null while the screen has no pile.
    virtual TGemCounter* MenuGemPile() const = 0;
    // The board has gone: the menu comes over the screen.
    virtual void ShowRunMenu() = 0;
};

} // namespace NoNo
