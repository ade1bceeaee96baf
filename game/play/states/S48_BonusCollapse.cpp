/*
 * Runs the collapse arcade with its bonus flag set, which switches the base class's stage count
 * and win text, and overrides only the way out and the menu.
 */
#include "game/play/states/S48_BonusCollapse.h"

#include "game/screens/S78_BonusLevelMenu.h"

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

namespace NoNo {

std::shared_ptr<GFX::TModalSimpleMenuState> S48_BonusCollapse::MakeGameMenu() const
{
    return std::make_shared<S78_BonusLevelMenu>();
}

} // namespace NoNo
