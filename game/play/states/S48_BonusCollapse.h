#pragma once

#include "game/play/states/S44_Collapse.h"

namespace NoNo {

// The bonus collapse (game mode 7): one stage with the level's own gem goal, played as a bonus
// level; its final score joins the player's total and the quest goes on where it was.
class S48_BonusCollapse : public S44_Collapse
{
public:
    S48_BonusCollapse(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed);

protected:
    void LeaveAfterTallies() override;
    std::shared_ptr<GFX::TModalSimpleMenuState> MakeGameMenu() const override;
};

} // namespace NoNo
