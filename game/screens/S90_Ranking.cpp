/*
 * Shows the current player's rank and changes the profile while doing so: building compares the
 * total score with the stored threshold and raises the rank by at most one step. The following
 * state is worked out only when "next" arrives, from the profile as it stands then. The arrow keys
 * edit the rank in that same profile and replace the screen with a fresh one, whose build runs the
 * promotion check again.
 */
#include "game/screens/S90_Ranking.h"

#include <algorithm>

#include "engine/foundation/StringUtils.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/model/GameRun.h"
#include "game/model/RankIndex.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/FrontEndElements.h"
#include "game/screens/PagesResources.h"
#include "game/screens/RankRules.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

S90_Ranking::S90_Ranking() : TSimpleMenuState("S90_ranking") {}

void S90_Ranking::BuildScreen()
{
    EnsurePagesResources();
    TSimpleMenuState::BuildScreen();
    if (GetScreen() == nullptr)
        return;
    const TRankingElements elements = TRankingElements::From(*GetScreen());
    TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return;
    m_promotion = IsPromotionDue(uint32_t(profile->totalScore), uint32_t(profile->nextRankScore), profile->rank);
    if (m_promotion) {
        WritePlayerLog("level up! New Rank: " + std::to_string(profile->rank + 1));
        elements.sameRankTitle->Hide(0);
        profile->rank += 1;
        // The threshold is worked out from the total score, not from the new rank, and has to
        // change together with the rank: the old value would still be met by the score, and the
        // next build would promote again.
        profile->nextRankScore = int32_t(NextRankScore(uint32_t(profile->totalScore)));
    } else {
        elements.newRankTitle->Hide(0);
    }
    // A profile from an older table may stand outside it; the picture and texts then show its ends.
    const TRankIndex* ranks = RankIndex();
    const int32_t count = ranks != nullptr ? ranks->GetRankCount() : 0;
    // Without any ranks the upper bound is max(0, -1) = 0, which keeps the clamp's range valid.
    // With 30 ranks a stored rank of 35 shows entry 29.
    const int32_t shown = std::clamp(profile->rank, 0, std::max(0, count - 1));
    if (count > 0) {
        const std::shared_ptr<TRank> rank = ranks->GetRank(shown);
        elements.rankTitle->SetText(ToUpper(rank->title));
        elements.imageCaption->SetText(rank->caption);
    }
    elements.currentScore->SetValue(profile->totalScore);
    elements.nextRankScore->SetValue(profile->nextRankScore);
    // The picture files count from 1 while ranks count from 0, so rank 0 shows "rang1.bmp".
    elements.rankPicture->AddTIFUser(std::make_unique<GFX::TDummyBlitAnimator>(
        "rang" + std::to_string(std::clamp(profile->rank, 0, kHighestRankIndex) + 1) + ".bmp"));
    if (profile->rank >= kHighestRankIndex) {
        elements.nextRankAnnounce->Hide(0);
        elements.nextRankScore->Hide(0);
    }
}

std::shared_ptr<TAbstractState> S90_Ranking::MakeFollowingState()
{
    const TProfileState* profile = GetCurrentProfileState();
    return profile != nullptr ? MakeStateAfterLevel(*profile, false) : nullptr;
}

void S90_Ranking::LeaveFor(const std::shared_ptr<TAbstractState>& next)
{
    // Without a profile there is no following state, and the page simply stays.
    if (!next)
        return;
    ChangeState(next);
    if (GFX::TCompositeBlitter* screen = GetScreen())
        screen->MarkObsolete();
}

void S90_Ranking::OnCommand(const GFX::TUserInteractionEvent& /*event*/, const TMyAnsiString& tag)
{
    if (tag == "next")
        LeaveFor(MakeFollowingState());
}

void S90_Ranking::OnKeyDown(GFX::TKeyEvent& event)
{
    TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return;
    if (event.keyCode == kKeyLeft && profile->rank > 0) {
        profile->rank -= 1;
        LeaveFor(std::make_shared<S90_Ranking>());
    } else if (event.keyCode == kKeyRight && profile->rank < kHighestRankIndex) {
        profile->rank += 1;
        LeaveFor(std::make_shared<S90_Ranking>());
    }
}

} // namespace NoNo
