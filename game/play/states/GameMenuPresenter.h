#pragma once

#include <cstdint>
#include <string>

#include "game/play/states/GameMenuScreen.h"
#include "game/screens/TimedSteps.h"

namespace NoNo {

// The pause and the in-game menu over the game screen: the clock stands while either is up; the menu's
// choice goes back to the level or leaves it (to the flow after the level, the main menu, the arcade's
// table or out of the game), keeping the level to take up again where the choice says so.
class TGameMenuPresenter
{
public:
    // The board's state-change animations that cover it for the menu: one of six from 10 on; the one
    // ten below each uncovers the board the same way.
    static constexpr int32_t kFirstCoverAnimation = 10;
    static constexpr int32_t kCoverAnimationKinds = 6;
    // The longest the board's running animations are waited for.
    static constexpr int32_t kWaitLimitMs = 2000;
    static constexpr int32_t kProfessorLeavingMs = 1200;
    static constexpr int32_t kGemsFlyUpMs = 1100;

    explicit TGameMenuPresenter(IGameMenuScreen& screen) : m_screen(screen) {}

    void Pause();
    // The menu comes once the board is covered: the professor leaves, the counter's gems fly off, the
    // board sweeps away and its hints go line by line, each step on the frames, the clock standing
    // meanwhile. Not while the menu is on its way.
    void Open();
    bool IsOpening() const { return m_opening.IsRunning(); }
    // The screen goes: nothing more of the way in happens.
    void Stop() { m_opening.Stop(); }
    // Back from the menu or the pause, on the screen built anew: the board is placed again (a board
    // the menu covered comes back the way it went) and play goes on at once, the clock where it stood.
    void ReturnToBoard();
    // The menu's result; false in `resume` ends the box.
    void OnResult(const std::string& result, bool& resume);
    // The buttons of the tally once it has counted: "backtomainmenu" or "showrank" (the rank screen).
    void LeaveAfterTally(const std::string& command);

private:
    void CoverBoard();
    void ShowMenu();
    void LeaveFor(const std::string& factoryKey);

    IGameMenuScreen& m_screen;
    TTimedSteps m_opening;
};

} // namespace NoNo
