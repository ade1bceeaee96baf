/*
 * Decides the next screen from the profile's counters by testing cases in a fixed order, where the
 * first match wins. The marker templeReached tells whether a temple's end has been handled:
 * DecideNextMenuState raises it when it sends the player to the page for that end, so the
 * following call goes on to the level. DecideLeaveToNextScreen leaves the profile alone and
 * reaches that write only through its callback.
 */
#include "game/screens/ScreenFlow.h"

namespace NoNo {
namespace {

constexpr int32_t kQuestLevels = 210;
constexpr int32_t kLastRank = 29;

// The order matches THelpPageLevels: entry i is shown at the level index helpPageLevels[i], and
// kMousePage is the position of "s84_maus".
const char* const kHelpPages[] = {"s80_overlapping", "s81_gegenstaende", "s82_farben",
                                  "s83_durchziehen", "s84_maus",         "s85_gap"};
constexpr std::size_t kMousePage = 4;

TNextScreen PagesFrom(const char* page)
{
    return {TNextScreenKind::Pages, page, 0};
}

} // namespace

bool IsTempleEndLevel(const TProfileState& profile)
{
    // Only the last three digits count, so 1210 solved levels are treated like 210. That case is
    // tested first and holds whatever the current level or the marker says.
    const int32_t solved = profile.levelsSolved % 1000;
    if (solved == kQuestLevels)
        return true;
    if (profile.currentLevel == 0)
        return false;
    if (solved % TProfileState::kLevelsPerTemple != 0)
        return false;
    return profile.templeReached < profile.GetTempleOfLevel();
}

TNextScreen DecideNextMenuState(TProfileState& profile, const THelpPageLevels& helpPageLevels)
{
    const int32_t markerBefore = profile.templeReached;
    if (profile.levelsSolved == 3 && profile.secondTutorialPartDone == 0)
        return {TNextScreenKind::SecondTutorial, std::string(), 0};
    // A level tried again after it was lost has had its help page already.
    const bool retry = profile.lastFailedLevel == profile.currentLevel;
    for (std::size_t i = 0; i < helpPageLevels.size(); ++i) {
        if (retry || IsTempleEndLevel(profile) || profile.currentLevel != helpPageLevels[i] || profile.cycle != 0)
            continue;
        if (i == kMousePage && profile.rightMouseButtonOption != 0)
            continue;
        return PagesFrom(kHelpPages[i]);
    }
    // At 210 solved levels IsTempleEndLevel stays true even after marking, so this test has to
    // come before it; otherwise the bonus or story page would come back on every call.
    if (markerBefore == TProfileState::kLastTemple && profile.levelsSolved == kQuestLevels)
        return PagesFrom("s170_comic");
    if (IsTempleEndLevel(profile)) {
        profile.templeReached = profile.GetTempleOfLevel();
        return PagesFrom(profile.GetTempleOfLevel() > 1 ? "s87_bonuslevel" : "s165_story");
    }
    return {TNextScreenKind::Level, std::string(), 0};
}

TNextScreen DecideLeaveToNextScreen(const TProfileState& profile, bool toTemple,
                                    const std::function<TNextScreen()>& nextMenuState)
{
    const int32_t solved = profile.levelsSolved;
    const int32_t marker = profile.templeReached;
    const int32_t temple = profile.GetTempleOfLevel();
    if (solved == kQuestLevels && marker >= temple && marker == 15)
        return PagesFrom("s170_comic");
    // The rank limit matters because the score can stay above the threshold at the last rank,
    // which would bring up the ranking screen without end.
    if (uint32_t(profile.totalScore) >= uint32_t(profile.nextRankScore) && profile.rank < kLastRank)
        return {TNextScreenKind::Ranking, std::string(), 0};
    if (solved == TProfileState::kLevelsPerTemple && marker == 1)
        return PagesFrom("s160_comic_a");
    // A temple's end not yet marked also goes this way, so that nextMenuState can mark it and show
    // its page.
    if (!toTemple && (solved % TProfileState::kLevelsPerTemple != 0 || marker < temple))
        return nextMenuState();
    // Zero is a multiple too, but no temple is finished then: 0 solved levels give mode 0, a full
    // temple gives mode 2.
    const bool templeDone = solved % TProfileState::kLevelsPerTemple == 0 && solved != 0;
    return {TNextScreenKind::TempleSelection, std::string(), templeDone ? 2u : 0u};
}

uint32_t LostLevelTempleMode(TLevelLoss loss)
{
    switch (loss) {
    case TLevelLoss::TimeOut:
        return kTempleAfterTimeOut;
    case TLevelLoss::GlueUsedUp:
        return kTempleAfterGlueUsedUp;
    case TLevelLoss::CursedTiles:
        return kTempleAfterCursedTiles;
    }
    // Reached only by a value outside the enumeration.
    return kTempleAfterTimeOut;
}

TNextScreen DecideLostLevelScreen(TLevelLoss loss, bool tutorialOffered)
{
    const uint32_t mode = LostLevelTempleMode(loss);
    if (tutorialOffered)
        return {TNextScreenKind::TutorialReplay, std::string(), mode};
    return {TNextScreenKind::TempleSelection, std::string(), mode};
}

} // namespace NoNo
