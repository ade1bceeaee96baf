/*
 * Runs the collapse play with its last base argument true, and leaves through
 * LeaveToNextScreen(false) after the tallies.
 */
#include "game/play/S48_BonusCollapse.h"

namespace NoNo {

S48_BonusCollapse::S48_BonusCollapse(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed)
    : S44_Collapse(owner, std::move(board), resumed, true)
{
}

void S48_BonusCollapse::LeaveAfterTallies()
{
    LeaveToNextScreen(false);
}

} // namespace NoNo
