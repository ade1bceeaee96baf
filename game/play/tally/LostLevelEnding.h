#pragma once

#include <cstdint>
#include <memory>

#include "game/play/tally/LostLevelScreen.h"
#include "game/screens/ScreenFlow.h"
#include "game/screens/TimedSteps.h"

namespace NoNo {

class TLevelPlay;

// What the game screen shows once the rules have lost the level, until it leaves: for the
// tutorial when the rules offer it again, else for the temple screen, which asks the player to
// try again. The frames drive it, without the player's input; it ends by asking for the next screen.
class TLostLevelEnding
{
public:
    // The time is up: the clock goes dark, the golden doors close over the time picture under the
    // banner, then the banner fades, the board shows its solution for a while and falls away.
    static std::unique_ptr<TLostLevelEnding> AfterTimeOut(ILostLevelScreen& screen);
    // The glue is used up: the banner stands, fades, and the board falls away.
    static std::unique_ptr<TLostLevelEnding> AfterGlueUsedUp(ILostLevelScreen& screen);

    // The loss the rules decided, as the screen flow names it.
    static TLevelLoss LossOf(const TLevelPlay& play);

    // How long the solution stands, the glue banner before it fades, and its fade, in ms.
    static constexpr int32_t kSolutionShownMs = 2500;
    static constexpr int32_t kGlueBannerMs = 2000;
    static constexpr int32_t kBannerFadeMs = 700;
    // The golden doors' slide over the time picture.
    static constexpr int32_t kDoorsMs = 2500;
    // The longest a sweep of the board is waited for.
    static constexpr int32_t kSweepLimitMs = 2000;

    explicit TLostLevelEnding(ILostLevelScreen& screen) : m_screen(screen) {}
    bool IsRunning() const { return m_steps.IsRunning(); }
    // The screen goes: nothing more happens.
    void Detach() { m_steps.Stop(); }

private:
    void Run();
    void WaitForBoard();
    void FallAway();

    ILostLevelScreen& m_screen;
    TTimedSteps m_steps;
};

} // namespace NoNo
