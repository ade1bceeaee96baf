#include <gtest/gtest.h>

#include "game/model/ProfileState.h"
#include "game/model/RowHint.h"
#include "game/play/rules/RightButtonOptionGuard.h"
#include "game/play/tutorial/TutorialFinish.h"
#include "game/play/tutorial/TutorialProgress.h"
#include "game/play/tutorial/TutorialStepMachine.h"
#include "tests/game/play/tutorial/TutorialTestStage.h"

using namespace NoNo;
using Op = TTutorialOp;

namespace {

TEST(TutorialTimersTest, TheFirstPageFlashesTheHintNumbersForThreeTenthsOfASecond)
{
    modetest::TutorialStage stage("tutorial3");
    TTutorialStepMachine& machine = stage.Start(TTutorialKind::TwoPart, 1);
    EXPECT_TRUE(machine.OnTimer(1));
    const auto flashes = stage.OpsOf(Op::FlashHintBlock);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes.front()->value, 300);
    machine.OnNext();
    machine.OnTimer(1);
    EXPECT_EQ(stage.OpsOf(Op::FlashHintBlock).size(), 1u);
}

TEST(TutorialTimersTest, DemonstrationsShowTheirMasksInTurnAndGoOnWhereTheyStopped)
{
    modetest::TutorialStage stage("tutorial3");
    TDemonstrationCounters counters;
    auto masks = [&stage] {
        std::vector<int64_t> values;
        for (const Op* op : stage.OpsOf(Op::SetLineMask))
            if (op->line.which == TTutorialLine::kTask)
                values.push_back(op->value);
        return values;
    };
    {
        stage.machine =
            std::make_unique<TTutorialStepMachine>(TTutorialKind::TwoPart, stage, stage.board, 1, false, counters);
        stage.machine->Start();
        stage.machine->OnNext();
        ASSERT_EQ(stage.machine->GetStep(), 4);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(stage.machine->OnTimer(2));
        EXPECT_EQ(masks(), (std::vector<int64_t>{24, 12, 6}));
        EXPECT_EQ(stage.board->GetLine(1, true)->GetHint()->BuildHintText(), "2");
    }
    stage.ops.clear();
    stage.machine =
        std::make_unique<TTutorialStepMachine>(TTutorialKind::TwoPart, stage, stage.board, 1, false, counters);
    stage.machine->Start();
    stage.machine->OnNext();
    stage.machine->OnTimer(2);
    stage.machine->OnTimer(2);
    EXPECT_EQ(masks(), (std::vector<int64_t>{3, 24}));
    // Other timers go on to the game-play base; timer 2 outside a demonstration does nothing.
    EXPECT_TRUE(stage.machine->OnTimer(3));
    stage.machine->OnNext();
    stage.ops.clear();
    EXPECT_FALSE(stage.machine->OnTimer(2));
    EXPECT_TRUE(masks().empty());
}

TEST(TutorialTimersTest, ALockedBoardClickHighlightsTheNextButtonOnlyAfterNineSeconds)
{
    modetest::TutorialStage stage("tutorial3");
    TTutorialStepMachine& machine = stage.Start(TTutorialKind::TwoPart, 1);
    EXPECT_FALSE(machine.ShouldHighlightNext(9000, true));
    EXPECT_TRUE(machine.ShouldHighlightNext(9001, true));
    EXPECT_FALSE(machine.ShouldHighlightNext(20000, false));
    machine.OnHintClose();
    EXPECT_FALSE(machine.ShouldHighlightNext(20000, true));
}

TEST(TutorialTimersTest, TheMenuKeepsTheBoardLockAsItWas)
{
    modetest::TutorialStage stage("tutorial3");
    TTutorialStepMachine& machine = stage.Start(TTutorialKind::TwoPart, 1);
    machine.OnHintClose();
    ASSERT_FALSE(machine.IsLocked());
    machine.OpenMenu();
    EXPECT_TRUE(machine.IsLocked());
    machine.ResumeFromMenu();
    EXPECT_FALSE(machine.IsLocked());
}

TEST(TutorialMachineTest, AMistakeIsUndoneExplainedAndClosedByTheNextCorrectMove)
{
    modetest::TutorialStage stage("tutorial3");
    TTutorialStepMachine& machine = stage.Start(TTutorialKind::TwoPart, 1);
    machine.OnNext();
    machine.OnNext();
    ASSERT_EQ(machine.GetStep(), 5);
    stage.Uncover(1, 4);
    ASSERT_EQ(machine.GetStep(), 5);
    // A solved field: explained, but no mistake.
    stage.Uncover(1, 4);
    EXPECT_TRUE(machine.IsPopupOpen());
    EXPECT_FALSE(machine.IsMistakeMade());
    // Smashing a gem where the step has no explanation undoes it silently.
    stage.Smash(2, 4);
    EXPECT_TRUE(machine.IsMistakeMade());
    EXPECT_EQ(stage.board->GetField(2, 4)->GetMark(), TFieldMark::Covered);
    stage.Uncover(2, 4);
    EXPECT_FALSE(machine.IsPopupOpen());
}

TEST(TutorialMachineTest, FirstSteps)
{
    EXPECT_EQ(TTutorialStepMachine::FirstStep(TTutorialKind::TwoPart, 2), 1);
    EXPECT_EQ(TTutorialStepMachine::FirstStep(TTutorialKind::TwoPart, 3), 12);
    EXPECT_EQ(TTutorialStepMachine::FirstStep(TTutorialKind::Full, 40), 0);
}

TEST(TutorialProgressTest, TheWalkVisitsTheNumbersOfTheRowsThenOfTheColumns)
{
    auto board = modetest::MakeBoard(modetest::LevelPicture("tutorial3"));
    TTutorialProgress progress(board);
    std::vector<std::tuple<bool, int32_t, int32_t>> visits;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(progress.Advance());
        visits.emplace_back(progress.IsOnRows(), progress.GetLineIndex(), progress.GetBlockIndex());
        EXPECT_EQ(progress.GetCurrentBlock()->GetKind(), kBlockBlack);
    }
    const std::vector<std::tuple<bool, int32_t, int32_t>> expected{
        {true, 0, 1}, {true, 1, 1}, {true, 2, 1}, {true, 3, 1}, {true, 3, 3}, {true, 4, 1}, {false, 0, 1}};
    EXPECT_EQ(visits, expected);
}

TEST(TutorialProgressTest, TheWalkWrapsAtTheBoardsLinesAndStopsOnABoardWithoutNumbers)
{
    auto six = modetest::MakeBoard(modetest::LevelPicture("tutorial4"));
    TTutorialProgress progress(six);
    bool sawLastRow = false;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(progress.Advance());
        sawLastRow |= progress.IsOnRows() && progress.GetLineIndex() == 5;
    }
    EXPECT_TRUE(sawLastRow);

    TTutorialProgress empty(modetest::MakeBoard({"...", "..."}));
    EXPECT_FALSE(empty.Advance());
}

TEST(RightButtonOptionGuardTest, TheOptionIsThePlayersOwnAgainHoweverTheTutorialIsLeft)
{
    enum class Way
    {
        Finished,
        Aborted,
        Quit,
        RestartedThenFinished,
        RestartedTwiceThenAborted,
    };
    for (const Way way :
         {Way::Finished, Way::Aborted, Way::Quit, Way::RestartedThenFinished, Way::RestartedTwiceThenAborted}) {
        TProfileState profile;
        profile.rightMouseButtonOption = 1;
        auto lookup = [&profile] { return &profile; };
        auto guard = std::make_unique<TRightButtonOptionGuard>(lookup);
        EXPECT_EQ(profile.rightMouseButtonOption, 0);
        switch (way) {
        case Way::Finished:
            guard->Restore();
            EXPECT_EQ(profile.rightMouseButtonOption, 1);
            guard.reset();
            break;
        case Way::Aborted:
        case Way::Quit:
            guard.reset();
            break;
        case Way::RestartedThenFinished: {
            auto restarted = std::make_unique<TRightButtonOptionGuard>(lookup, guard->HandOver());
            guard.reset();
            EXPECT_EQ(profile.rightMouseButtonOption, 0);
            restarted->Restore();
            break;
        }
        case Way::RestartedTwiceThenAborted: {
            auto second = std::make_unique<TRightButtonOptionGuard>(lookup, guard->HandOver());
            guard.reset();
            auto third = std::make_unique<TRightButtonOptionGuard>(lookup, second->HandOver());
            second.reset();
            EXPECT_EQ(profile.rightMouseButtonOption, 0);
            third.reset();
            break;
        }
        }
        EXPECT_EQ(profile.rightMouseButtonOption, 1) << int(way);
    }
}

TEST(RightButtonOptionGuardTest, AProfileThatIsGoneIsLeftAlone)
{
    TProfileState* current = nullptr;
    TRightButtonOptionGuard guard([&current] { return current; });
    EXPECT_EQ(guard.GetSavedValue(), 0);
}

TEST(TutorialFinishTest, FinishingMarksTheProfileAndChoosesTheNextScreen)
{
    const struct
    {
        TTutorialFinish::TWhich which;
        int32_t level;
        int32_t reOffers;
        const char* log;
        TTutorialFinish::TNext next;
        int32_t templeMode;
        const char* page;
    } cases[] = {
        {TTutorialFinish::TWhich::FirstPart, 0, 0, "TU1:\t1234", TTutorialFinish::TNext::StoryPage, 0, "s160_comic_c"},
        {TTutorialFinish::TWhich::FirstPart, 5, 1, "TU1:\t1234", TTutorialFinish::TNext::TempleSelection, 0, ""},
        {TTutorialFinish::TWhich::SecondPart, 3, 0, "TU2:\t1234", TTutorialFinish::TNext::StoryPage, 0, "s160_comic_d"},
        {TTutorialFinish::TWhich::Full, 0, 0, "TU:\t1234", TTutorialFinish::TNext::TempleSelection, 1, ""},
        {TTutorialFinish::TWhich::Full, 7, 0, "TU:\t1234", TTutorialFinish::TNext::TempleSelection, 0, ""},
    };
    for (const auto& c : cases) {
        TProfileState profile;
        profile.currentLevel = c.level;
        profile.playTime = 1234;
        profile.suspendedLevel = 4;
        profile.tutorialReOffers = c.reOffers;
        profile.keptValue3 = 77;
        const auto result = TTutorialFinish::Apply(profile, c.which);
        EXPECT_EQ(result.logLine, c.log);
        EXPECT_EQ(result.next, c.next);
        EXPECT_EQ(result.templeMode, c.templeMode);
        EXPECT_EQ(result.storyPage, c.page);
        EXPECT_EQ(profile.suspendedLevel, -1);
        const bool second = c.which == TTutorialFinish::TWhich::SecondPart;
        EXPECT_EQ(profile.firstTutorialDone, second ? 0 : 1);
        EXPECT_EQ(profile.secondTutorialPartDone, second ? 1 : 0);
        EXPECT_EQ(profile.keptValue3, c.reOffers == 0 ? 1234 : 77);
    }
}

} // namespace
