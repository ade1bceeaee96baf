#pragma once

namespace NoNo {

class IRegularExitScreen;

// The way out of a level on the game screen: where the player goes next, and the game kept to take up
// again.
class TRegularExit
{
public:
    explicit TRegularExit(IRegularExitScreen& screen) : m_screen(screen) {}

    // Leaves the level: to the temple screen (toTemple) or wherever the quest leads.
    void LeaveToNextScreen(bool toTemple);
    // Keeps the level to take up again (nothing of a play-test).
    void SaveSuspendedGame();

private:
    IRegularExitScreen& m_screen;
};

} // namespace NoNo
