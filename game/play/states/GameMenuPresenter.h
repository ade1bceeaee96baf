#pragma once

#include <string>

namespace NoNo {

class S41_Regular;

// The pause and the in-game menu over the game screen: the clock stands while either is up; the menu's
// choice goes back to the level or leaves it (to the flow after the level, the main menu, the arcade's
// table or out of the game), keeping the level to take up again where the choice says so.
class TGameMenuPresenter
{
public:
    explicit TGameMenuPresenter(S41_Regular& screen) : m_screen(screen) {}

    void Pause();
    // Not inside frames another handler runs.
    void Open();
    // The menu's result; false in `resume` ends the box.
    void OnResult(const std::string& result, bool& resume);
    // The buttons of the tally once it has counted: "backtomainmenu" or "showrank" (the rank screen).
    void LeaveAfterTally(const std::string& command);

private:
    void LeaveFor(const std::string& factoryKey);

    S41_Regular& m_screen;
};

} // namespace NoNo
