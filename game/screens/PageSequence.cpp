/*
 * Maps a page name, and for the finale the number of earlier presses, to the step its button
 * takes. The functions keep no state, so following a chain of pages is just repeated calls to
 * DecidePageStep.
 */
#include "game/screens/PageSequence.h"

#include <algorithm>

namespace NoNo {

TPageStep DecidePageStep(const std::string& page, int32_t presses)
{
    if (page == "s86_endlosmodus")
        return {TPageStepKind::ArcadeGame, {}, 0};
    if (page == "s87_bonuslevel")
        return {TPageStepKind::BonusLevel, {}, 0};
    if (page == "s150_comic_a")
        return {TPageStepKind::NextPage, "s150_comic_b", 0};
    if (page == "s150_comic_b")
        return {TPageStepKind::SecondTutorial, {}, 0};
    if (page == "s160_comic_a")
        return {TPageStepKind::NextPage, "s160_comic_b", 0};
    if (page == "s160_comic_b")
        return {TPageStepKind::TempleSelection, {}, 2};
    if (page == "s160_comic_c")
        return {TPageStepKind::TempleSelection, {}, 1};
    if (page == "s160_comic_d")
        return {TPageStepKind::NextMenuState, {}, 0};
    if (page == "s170_comic")
        return {presses == 0 ? TPageStepKind::StayOnPage : TPageStepKind::EndScreen, {}, 0};
    if (page == "s165_story")
        return {TPageStepKind::NextPage, "s87_bonuslevel", 0};
    // Any name not listed above ends here, so a misspelt page name starts the profile's level
    // instead of failing.
    return {TPageStepKind::ProfileLevel, {}, 0};
}

std::string BonusLevelFileName(int32_t temple)
{
    // Temples 0 and 1 both give bonuslevel0.lv; temple 3 gives bonuslevel2.lv.
    return "bonuslevel" + std::to_string(std::max(0, temple - 1)) + ".lv";
}

bool PageLeadsToSecondTutorial(const std::string& page)
{
    // The sequences are short; the bound only guards against pages that lead to each other.
    constexpr int kLongestSequence = 16;
    std::string current = page;
    for (int i = 0; i < kLongestSequence; ++i) {
        // Starting at s150_comic_a, the first pass moves to s150_comic_b and the second finds
        // SecondTutorial, so the answer is true. From s165_story the walk ends at BonusLevel,
        // which is false.
        const TPageStep step = DecidePageStep(current, 0);
        if (step.kind != TPageStepKind::NextPage)
            return step.kind == TPageStepKind::SecondTutorial;
        current = step.page;
    }
    return false;
}

bool PagePlaysAmbience(const std::string& page)
{
    return page == "s160_comic_a" || page == "s170_comic" || page == "s160_comic_c" || page == "s160_comic_d";
}

} // namespace NoNo
