#pragma once

#include "game/screens/ScreenFlow.h"

namespace NoNo {

class S41_Regular;
class TLevelPlay;

// What the game screen shows once the rules have lost the level, until it leaves: for the
// tutorial when the rules offer it again, else for the temple screen, which asks the player to
// try again. Each runs frames without input and ends by asking for the next screen.
class TLostLevelEnding
{
public:
    // The time is up: the clock goes dark, the golden doors close over the time picture under the
    // banner, then the banner fades, the board shows its solution for a while and falls away.
    static void AfterTimeOut(S41_Regular& screen);
    // The glue is used up: the banner stands, fades, and the board falls away.
    static void AfterGlueUsedUp(S41_Regular& screen);

    // The loss the rules decided, as the screen flow names it.
    static TLevelLoss LossOf(const TLevelPlay& play);

    // How long the solution stands, the glue banner before it fades, and its fade, in ms.
    static constexpr int32_t kSolutionShownMs = 2500;
    static constexpr int32_t kGlueBannerMs = 2000;
    static constexpr int32_t kBannerFadeMs = 700;
};

} // namespace NoNo
