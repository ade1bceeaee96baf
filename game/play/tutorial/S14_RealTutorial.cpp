/*
 * Builds the tutorial as a game screen whose play sub-state is the interactive two-part course,
 * begun at the step that fits the player's solved levels.
 */
#include "game/play/tutorial/S14_RealTutorial.h"

#include "game/model/GameProgress.h"
#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

int32_t FirstStepForPlayer()
{
    // Without a current profile the count is 0, as for a player who has solved nothing.
    const TProfileState* profile = GetCurrentProfileState();
    return TTutorialStepMachine::FirstStep(TTutorialKind::TwoPart, profile != nullptr ? profile->levelsSolved : 0);
}

} // namespace

S14_RealTutorial::S14_RealTutorial(int32_t replay, std::shared_ptr<TBoard> board)
    : S40_GameMain(std::make_shared<S13_Tutorial_2_Interactive>(TTutorialKind::TwoPart, FirstStepForPlayer(),
                                                                replay != 0, std::move(board)))
{
    // The cast relies on the constructor having passed exactly this type.
    std::static_pointer_cast<S13_Tutorial_2_Interactive>(GetPlaySubState())->AttachOwner(this);
}

} // namespace NoNo
