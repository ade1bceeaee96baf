/*
 * Starts the interactive tutorial state with the full course at its first step, not as a replay.
 */
#include "game/play/tutorial/S13_Tutorial.h"

#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"

namespace NoNo {

S13_Tutorial::S13_Tutorial(std::shared_ptr<TBoard> board)
    : S40_GameMain(std::make_shared<S13_Tutorial_2_Interactive>(
          TTutorialKind::Full, TTutorialStepMachine::FirstStep(TTutorialKind::Full, 0), false, std::move(board)))
{
    // The tutorial changes screens through this owner, which it can be given only once the base
    // class holds it.
    std::static_pointer_cast<S13_Tutorial_2_Interactive>(GetPlaySubState())->AttachOwner(this);
}

} // namespace NoNo
