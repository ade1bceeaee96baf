#include <gtest/gtest.h>

#include <filesystem>

#include "engine/foundation/DataFolders.h"
#include "game/boardview/BoardGeometry.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"
#include "game/play/tutorial/S14_RealTutorial.h"
#include "tests/game/play/rules/ModeBoards.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/support/TempFolder.h"

using namespace NoNo;
using namespace playtest;

namespace {

// A click on the field with the tool, as the player makes it: the tutorial's new boards move the fields,
// so the board is placed anew first.
void ClickWith(S13_Tutorial_2_Interactive& sub, int32_t x, int32_t y, int32_t tool)
{
    TBoard& board = sub.GetBoard();
    GeometryOf(board).cell = 20;
    GeometryOf(board).position = {110, 110};
    PlaceFields(board);
    sub.GetPlay().SelectTool(tool, true);
    Click(sub.GetPlay(), x, y);
}

class TutorialPlayTest : public ::testing::Test
{
protected:
    TutorialPlayTest()
    {
        SetClockMs(5000);
        progress = std::make_unique<TGameProgress>(nullptr, TProfileStore(user.Path(), common.Path()));
        progress->AddProfile(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(GetSaveDataPath());
        Profile().rightMouseButtonOption = 1;
    }

    TProfileState& Profile() { return *progress->GetCurrentProfile(); }

    std::unique_ptr<S14_RealTutorial> StartFirstPart()
    {
        auto board = modetest::MakeBoard(modetest::LevelPicture("tutorial3"));
        auto tutorial = std::make_unique<S14_RealTutorial>(0, board);
        Sub(*tutorial).OnEntered();
        return tutorial;
    }
    static S13_Tutorial_2_Interactive& Sub(S40_GameMain& main)
    {
        return dynamic_cast<S13_Tutorial_2_Interactive&>(*main.GetPlaySubState());
    }
    static void Play(S13_Tutorial_2_Interactive& sub, int32_t x, int32_t y, int32_t tool)
    {
        ClickWith(sub, x, y, tool);
    }

    testsupport::TempFolder user{"user"};
    testsupport::TempFolder common{"common"};
    std::unique_ptr<TGameProgress> progress;
};

// The first part's tasks without a mistake, up to its last one (step 10: one more gem in row 1).
void WalkToTheLastTask(S13_Tutorial_2_Interactive& sub)
{
    TTutorialStepMachine& machine = sub.GetMachine();
    machine.OnNext();
    machine.OnNext();
    ASSERT_EQ(machine.GetStep(), 5);
    EXPECT_FALSE(sub.GetPlay().IsGameOver());
    for (int32_t x = 0; x < 5; ++x)
        ClickWith(sub, x, 4, kToolHand);
    EXPECT_EQ(machine.GetStep(), 6);
    for (int32_t y = 1; y < 4; ++y)
        ClickWith(sub, 3, y, kToolHand);
    ASSERT_EQ(machine.GetStep(), 8);
    // The hand does not take the step on; the hammer does, at the next step timer.
    sub.OnTimer(GFX::TMyTime::Now(), S13_Tutorial_2_Interactive::kStepTimer);
    EXPECT_EQ(machine.GetStep(), 8);
    sub.GetPlay().SelectTool(kToolHammer, true);
    sub.OnTimer(GFX::TMyTime::Now(), S13_Tutorial_2_Interactive::kStepTimer);
    ASSERT_EQ(machine.GetStep(), 9);
    for (int32_t y = 0; y < 4; ++y)
        ClickWith(sub, 4, y, kToolHammer);
    ASSERT_EQ(machine.GetStep(), 10);
}

} // namespace

TEST_F(TutorialPlayTest, TheFirstPartIsPlayedWithoutAMistakeAndLeadsOn)
{
    auto tutorial = StartFirstPart();
    S13_Tutorial_2_Interactive& sub = Sub(*tutorial);
    TTutorialStepMachine& machine = sub.GetMachine();
    EXPECT_EQ(Profile().rightMouseButtonOption, 0);
    EXPECT_EQ(machine.GetStep(), 1);
    EXPECT_TRUE(sub.GetPlay().IsGameOver());

    // The board is locked while a page waits for "next".
    Play(sub, 0, 4, kToolHand);
    EXPECT_EQ(sub.GetBoard().GetField(0, 4)->GetMark(), TFieldMark::Covered);

    WalkToTheLastTask(sub);
    Play(sub, 2, 1, kToolHand);
    EXPECT_TRUE(machine.IsFinished());
    EXPECT_TRUE(sub.GetMistakeText().empty());
    EXPECT_FALSE(machine.IsMistakeMade());
    EXPECT_NE(Profile().firstTutorialDone, 0);
    EXPECT_FALSE(sub.GetNextScreen().empty());
    EXPECT_EQ(Profile().rightMouseButtonOption, 1);
}

TEST_F(TutorialPlayTest, AMistakeOpensItsExplanationAndTheOptionComesBackWhenTheTutorialIsLeft)
{
    {
        auto tutorial = StartFirstPart();
        S13_Tutorial_2_Interactive& sub = Sub(*tutorial);
        WalkToTheLastTask(sub);
        // The last gem smashed with the hammer: the explanation points at the hand.
        Play(sub, 2, 1, kToolHammer);
        EXPECT_TRUE(sub.GetMachine().IsMistakeMade());
        EXPECT_FALSE(sub.GetMistakeText().empty());
        EXPECT_FALSE(sub.GetMachine().IsFinished());
        EXPECT_EQ(Profile().rightMouseButtonOption, 0);
    }
    // Left half-way: the player's option is theirs again, the tutorial is not done.
    EXPECT_EQ(Profile().rightMouseButtonOption, 1);
    EXPECT_EQ(Profile().firstTutorialDone, 0);
}
