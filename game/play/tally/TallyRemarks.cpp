/*
 * Picks at most one remark from the facts of the finished level and remembers the one that may be
 * said only once. Choose changes nothing itself: it relies on the caller to pass in the count from
 * RankRemarksSaid and to call Record after a remark, or the rank remark would be chosen again.
 */
#include "game/play/tally/TallyRemarks.h"

#include <algorithm>

#include "engine/foundation/Translation.h"
#include "game/model/ProfileState.h"

namespace NoNo {

TTallyRemark TTallyRemarks::Choose(const TTallyRemarkFacts& facts)
{
    // Tested first, so it wins when the mistakes remark would fit as well.
    if (facts.rankIndex == 1 && facts.nextRankScore >= 0 && facts.totalScore >= facts.nextRankScore &&
        facts.rankRemarksSaid == 0)
        return TTallyRemark::NewRank;
    // The longer side decides: 10 by 10 still counts as small, 10 by 11 does not.
    if (facts.levelMistakes >= 2 && std::max(facts.columns, facts.rows) < 11 && facts.levelIndex < 31)
        return TTallyRemark::TakeYourTime;
    return TTallyRemark::None;
}

std::string TTallyRemarks::Text(TTallyRemark remark)
{
    switch (remark) {
    case TTallyRemark::NewRank:
        return GFX::TranslateText("Well done, you have reached a new treasure hunter rank. Let's take a picture!");
    case TTallyRemark::TakeYourTime:
        return GFX::TranslateText(
            "Take your time! You can get much more points by making no mistakes at all than by playing quickly.");
    case TTallyRemark::None:
        break;
    }
    return {};
}

int32_t TTallyRemarks::RankRemarksSaid(const TProfileState& profile)
{
    // A profile with fewer than nine counts has no entry at index 8 and reads as never asked.
    return profile.helpCounts.size() > std::size_t(kRankRemarkHelp) ? profile.helpCounts[kRankRemarkHelp] : 0;
}

void TTallyRemarks::Record(TProfileState& profile, TTallyRemark remark)
{
    if (remark != TTallyRemark::NewRank)
        return;
    // Grows a short list to nine entries, the new ones 0; counts already there keep their values.
    if (profile.helpCounts.size() <= std::size_t(kRankRemarkHelp))
        profile.helpCounts.resize(std::size_t(kRankRemarkHelp) + 1, 0);
    profile.helpCounts[kRankRemarkHelp] = 1;
}

} // namespace NoNo
