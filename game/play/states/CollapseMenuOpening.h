#pragma once

#include "game/screens/TimedSteps.h"

namespace NoNo {

class ICollapseMenuScreen;
class TBoard;
class TCollapsePlay;

// The collapse menu's way in: the professor leaves, the gems count out and the board sweeps away with
// its hints first, each step on the frames, the clock standing meanwhile, so the menu never shows a
// board the player could study at leisure.
class TCollapseMenuOpening
{
public:
    TCollapseMenuOpening(ICollapseMenuScreen& screen, TCollapsePlay& play, TBoard& board);

    // Starts the way in; the menu shows at its end.
    void Open();
    // Whether the menu is on its way.
    bool IsRunning() const { return m_steps.IsRunning(); }
    // The screen goes: nothing more happens.
    void Stop() { m_steps.Stop(); }

private:
    ICollapseMenuScreen& m_screen;
    TCollapsePlay& m_play;
    TBoard& m_board;
    TTimedSteps m_steps;
};

} // namespace NoNo
