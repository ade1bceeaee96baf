#pragma once

#include <string>

namespace NoNo {

// Where a choice of the in-game menu leads.
enum class TGameMenuLeave
{
    BackToLevel,
    // The flow after an abandoned level (the temple screen; a play-test's editor).
    AfterLevel,
    MainMenu,
    QuitGame,
    ArcadeHighscores,
};

struct TGameMenuExit
{
    TGameMenuLeave leave = TGameMenuLeave::BackToLevel;
    // The level's signals go before it is left.
    bool disconnect = false;
    // The level is kept to be taken up again.
    bool saveGame = false;
};

// The exit the in-game menu's result ("mr_abort" …) asks for; a play-test's way to the main menu leads
// back to the editor instead. Anything else goes back to the level.
TGameMenuExit GameMenuExitFor(const std::string& result, bool playTest);

} // namespace NoNo
