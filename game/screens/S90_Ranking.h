#pragma once

#include <memory>

#include "engine/menus/SimpleMenuState.h"

namespace NoNo {

// The player's rank: title, picture and caption, the total score and the score of the next rank.
// Building the screen grants a due promotion and sets the next threshold; "next" continues the
// flow after a level, so promotions in a row are shown one after another. The arrow keys step
// through the ranks.
class S90_Ranking : public GFX::TSimpleMenuState
{
public:
    S90_Ranking();

    void BuildScreen() override;
    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    void OnKeyDown(GFX::TKeyEvent& event) override;

    static constexpr int32_t kKeyLeft = 315;
    static constexpr int32_t kKeyRight = 317;

    // Whether this build granted a promotion.
    bool IsPromotion() const { return m_promotion; }

    // The state "next" leads to, from the current profile (null without one).
    static std::shared_ptr<TAbstractState> MakeFollowingState();

private:
    void LeaveFor(const std::shared_ptr<TAbstractState>& next);

    bool m_promotion = false;
};

} // namespace NoNo
