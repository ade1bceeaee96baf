// The flow between levels as decision tables, from a profile to the next screen.

#include <gtest/gtest.h>

#include <string>

#include "game/screens/ScreenFlow.h"

namespace {

using NoNo::TNextScreen;
using NoNo::TNextScreenKind;
using NoNo::TProfileState;

// Help pages at level indexes 2, 4, 6, 8, 10 and 12.
const NoNo::THelpPageLevels kHelpLevels = {2, 4, 6, 8, 10, 12};

TProfileState Profile(int32_t levelIndex, int32_t solved, int32_t marker)
{
    TProfileState profile;
    profile.currentLevel = levelIndex;
    profile.levelsSolved = solved;
    profile.templeReached = marker;
    profile.secondTutorialPartDone = 1;
    profile.nextRankScore = 1000;
    return profile;
}

TNextScreen Pages(const char* page)
{
    return {TNextScreenKind::Pages, page, 0};
}

const TNextScreen kLevel{TNextScreenKind::Level, "", 0};

TEST(ScreenFlowTest, TempleEnds)
{
    const struct
    {
        int32_t levelIndex, solved, marker;
        bool end;
    } cases[] = {
        {0, 0, -1, false},                            // a new profile
        {17, 14, -1, true},                           // the first temple done, not marked yet
        {17, 14, 1, false},                           // already marked
        {30, 28, 1, true},                            // the second temple done
        {20, 15, -1, false},                          // within a temple
        {0, 14, -1, false},                           // level index 0 never ends a temple
        {0, 210, 14, true},                           // the quest's end, whatever the marker
        {220, 210, 15, true},  {500, 1210, 15, true}, // second cycle: 1210 mod 1000 is 210
        {500, 1014, -1, true},                        // second cycle, first temple
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.solved) + "/" + std::to_string(entry.marker));
        EXPECT_EQ(NoNo::IsTempleEndLevel(Profile(entry.levelIndex, entry.solved, entry.marker)), entry.end);
    }
}

TEST(ScreenFlowTest, NextMenuState)
{
    const struct
    {
        TProfileState profile;
        TNextScreen next;
        int32_t markerAfter;
    } cases[] = {
        {Profile(0, 0, -1), kLevel, -1},
        {Profile(2, 2, -1), Pages("s80_overlapping"), -1},
        {Profile(12, 11, -1), Pages("s85_gap"), -1},
        {Profile(17, 14, -1), Pages("s165_story"), 1},
        {Profile(30, 28, 1), Pages("s87_bonuslevel"), 2},
        {Profile(230, 210, 14), Pages("s170_comic"), 14},
        // The second cycle's quest end is not the comic: the count is not exactly 210.
        {Profile(500, 1210, 14), Pages("s87_bonuslevel"), 14},
    };
    for (auto entry : cases) {
        SCOPED_TRACE(std::to_string(entry.profile.levelsSolved));
        EXPECT_EQ(NoNo::DecideNextMenuState(entry.profile, kHelpLevels), entry.next);
        EXPECT_EQ(entry.profile.templeReached, entry.markerAfter);
    }
}

TEST(ScreenFlowTest, TheSecondTutorialComesBeforeAnyHelpPage)
{
    TProfileState profile = Profile(2, 3, -1);
    profile.secondTutorialPartDone = 0;
    EXPECT_EQ(NoNo::DecideNextMenuState(profile, kHelpLevels).kind, TNextScreenKind::SecondTutorial);
    profile.secondTutorialPartDone = 1;
    EXPECT_EQ(NoNo::DecideNextMenuState(profile, kHelpLevels), Pages("s80_overlapping"));
}

TEST(ScreenFlowTest, TheMousePageIsSkippedForRightButtonPlayersAndHelpPagesForLaterCycles)
{
    TProfileState profile = Profile(10, 9, -1);
    EXPECT_EQ(NoNo::DecideNextMenuState(profile, kHelpLevels), Pages("s84_maus"));
    profile.rightMouseButtonOption = 1;
    EXPECT_EQ(NoNo::DecideNextMenuState(profile, kHelpLevels), kLevel);
    profile = Profile(10, 9, -1);
    profile.cycle = 1;
    EXPECT_EQ(NoNo::DecideNextMenuState(profile, kHelpLevels), kLevel);
}

// A help page greets a level once: a level lost and tried again goes straight to the level.
TEST(ScreenFlowTest, AHelpPageIsNotShownAgainWhenItsLevelIsTriedAgain)
{
    TProfileState profile = Profile(2, 2, -1);
    EXPECT_EQ(NoNo::DecideNextMenuState(profile, kHelpLevels), Pages("s80_overlapping"));
    profile.lastFailedLevel = 2;
    EXPECT_EQ(NoNo::DecideNextMenuState(profile, kHelpLevels), kLevel);
    profile.lastFailedLevel = 1;
    EXPECT_EQ(NoNo::DecideNextMenuState(profile, kHelpLevels), Pages("s80_overlapping"));
}

TEST(ScreenFlowTest, LeavingALevel)
{
    const TNextScreen marker{TNextScreenKind::Pages, "from the next-menu decision", 0};
    const struct
    {
        TProfileState profile;
        bool toTemple;
        TNextScreen next;
    } cases[] = {
        {Profile(5, 4, -1), false, marker},
        {Profile(5, 4, -1), true, {TNextScreenKind::TempleSelection, "", 0}},
        {Profile(30, 28, 1), true, {TNextScreenKind::TempleSelection, "", 2}},
        {Profile(30, 28, 1), false, marker}, // the temple's end is not marked yet
        {Profile(30, 28, 2), false, {TNextScreenKind::TempleSelection, "", 2}},
        {Profile(17, 14, 1), false, Pages("s160_comic_a")},
        {Profile(230, 210, 15), false, Pages("s170_comic")},
        {Profile(230, 210, 14), true, {TNextScreenKind::TempleSelection, "", 2}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.profile.levelsSolved) + "/" + std::to_string(entry.profile.templeReached));
        EXPECT_EQ(NoNo::DecideLeaveToNextScreen(entry.profile, entry.toTemple, [&] { return marker; }), entry.next);
    }
}

TEST(ScreenFlowTest, TheRankUpScreenComesFirstButNeverBeyondTheLastRank)
{
    TProfileState profile = Profile(5, 4, -1);
    profile.totalScore = 1000;
    const auto next = [] { return TNextScreen{}; };
    EXPECT_EQ(NoNo::DecideLeaveToNextScreen(profile, false, next).kind, TNextScreenKind::Ranking);
    profile.rank = 29;
    EXPECT_EQ(NoNo::DecideLeaveToNextScreen(profile, false, next).kind, TNextScreenKind::Level);
    // The end comic comes before any rank-up screen.
    profile = Profile(230, 210, 15);
    profile.totalScore = 5000;
    EXPECT_EQ(NoNo::DecideLeaveToNextScreen(profile, false, next), Pages("s170_comic"));
}

} // namespace
