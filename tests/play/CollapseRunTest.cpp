/*
 * Plays collapse runs through their real game states with no screen host. Start saves a small
 * level file, opens it as an S40_GameMain and hands back the collapse state inside it; FillStage
 * then clicks the right tool on open fields until the stage's goal is full. Filling the goal
 * changes no stage by itself: a test has to call CheckStageEnd, or CheckRunEnd after a loss,
 * before it reads the new stage, the end text or the scores. The fixture owns the temporary
 * folders, the player's progress and the run, and the states read and write that one profile.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/foundation/DataFolders.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/EndTallies.h"
#include "game/play/S40_GameMain.h"
#include "game/play/S44_Collapse.h"
#include "game/play/S48_BonusCollapse.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/support/TempFolder.h"

using namespace NoNo;
using namespace playtest;

namespace {

// Six rows of six with three '#' in each, 18 in all.
const std::vector<std::string> kPicture = {"#.#..#", ".##.#.", "#..##.", "##.#..", ".#..##", "#.#.#."};

class CollapseRunTest : public ::testing::Test
{
protected:
    CollapseRunTest()
    {
        SetClockMs(5000);
        progress = std::make_unique<TGameProgress>(nullptr, TProfileStore(user.Path(), common.Path()));
        // The profile takes the running test's name, so each test plays under a player of its own.
        progress->AddProfile(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(GetSaveDataPath());
        // Both values start at 7 so that a test can show the run left the quest alone.
        Profile().currentLevel = 7;
        Profile().levelsSolved = 7;
    }
    ~CollapseRunTest() override
    {
        // Members are destroyed only after this body, so the run is let go by hand before its file
        // is removed.
        main.reset();
        // A file that was never written is fine: remove then just returns false.
        std::filesystem::remove(progress->GetSuspendedGamePath());
    }

    TProfileState& Profile() { return *progress->GetCurrentProfile(); }

    // The mode picks the state: 3 gives the ten-stage arcade run, 7 the single-stage bonus. With
    // this picture a goal of 0 comes out as 54 gems, while 12 stays 12. The returned reference
    // lives only as long as main.
    S44_Collapse& Start(int32_t gameMode, int32_t goal)
    {
        auto board = boardtest::MakeBoard(kPicture);
        board->GetSettings().GameMode = gameMode;
        board->GetSettings().TotalTime = 300;
        board->GetSettings().Goal = goal;
        const std::string file = levels.Path() + "arcade.lv";
        // ASSERT_TRUE cannot be used here, as it needs a function returning void.
        EXPECT_TRUE(board->SaveLevelText(file, false));
        main = std::make_unique<S40_GameMain>(file, true);
        // The cast to a reference throws std::bad_cast if the mode led to another kind of state.
        return dynamic_cast<S44_Collapse&>(*main->GetPlaySubState());
    }

    // The first open field: a gem dug out with the hand, a cursed field smashed with the hammer.
    // Collapses bring in new fields, so the board is placed anew before each click.
    static bool PlayOneField(S44_Collapse& state)
    {
        TBoard& board = state.GetBoard();
        // Size and position come first, since PlaceFields lays the fields out by them.
        board.SetCellSize(20);
        board.SetPosition({110, 110});
        board.PlaceFields();
        for (int32_t y = 0; y < board.GetHeight(); ++y)
            for (int32_t x = 0; x < board.GetWidth(); ++x) {
                TBoardField& field = *board.GetField(x, y);
                if (field.GetMark() != kMarkNone)
                    continue;
                state.GetPlay().SelectTool(field.IsGem() ? kToolHand : kToolHammer, true);
                Click(state.GetPlay(), x, y);
                // One click at a time: it may collapse lines, so neither the scan nor the field
                // reference is carried past it.
                return true;
            }
        return false;
    }
    // The cap on clicks keeps a goal that never fills from hanging the test. A failed ASSERT
    // leaves only this helper, not the test that called it.
    static void FillStage(S44_Collapse& state)
    {
        TCollapsePlay& play = state.GetCollapsePlay();
        for (int32_t clicks = 0; clicks < 5000 && !play.IsStageGoalFull(); ++clicks) {
            // A play marked as over takes no input, so the mark is cleared before each click.
            play.SetGameOver(false);
            ASSERT_TRUE(PlayOneField(state));
        }
        // The loop also ends at the cap, so the goal is checked once more.
        ASSERT_TRUE(play.IsStageGoalFull());
    }

    // The folders are declared first and so are destroyed last, after the progress and the run
    // that use them.
    testsupport::TempFolder user{"user"};
    testsupport::TempFolder common{"common"};
    testsupport::TempFolder levels{"levels"};
    std::unique_ptr<TGameProgress> progress;
    std::unique_ptr<S40_GameMain> main;
};

} // namespace

TEST_F(CollapseRunTest, AnArcadeRunGoesThroughItsStagesAndEndsInItsTallies)
{
    S44_Collapse& state = Start(3, 0);
    TCollapsePlay& play = state.GetCollapsePlay();
    EXPECT_EQ(state.GetStageCount(), 10);
    EXPECT_EQ(play.GetGemGoal(), 54);
    EXPECT_TRUE(play.AreExplanationsSuppressed());
    play.ResumeClock();
    const int32_t secondsBefore = play.GetProgress().secondsLeft;

    // Stage 1 on the generated 6 x 6 board: completed lines collapse while the goal fills.
    FillStage(state);
    EXPECT_TRUE(state.CheckStageEnd());
    EXPECT_EQ(play.GetStage(), 2);
    EXPECT_EQ(state.GetBoard().GetWidth(), 7);
    EXPECT_EQ(state.GetBoard().GetHeight(), 7);
    // The exact sum holds because no clock second is played while the stage is filled.
    EXPECT_EQ(play.GetProgress().secondsLeft, secondsBefore + 270);
    EXPECT_EQ(play.GetGemsCollected(), 0);
    EXPECT_EQ(play.GetLevelEnd(), TLevelEnd::Running);
    // The new stage starts with no gems collected, so asking again changes nothing.
    EXPECT_FALSE(state.CheckStageEnd());

    // On to the last stage; its full goal wins the run.
    for (int32_t stage = 2; stage < 10; ++stage)
        play.RaiseStage();
    FillStage(state);
    const int32_t levelScore = play.GetProgress().score;
    EXPECT_TRUE(state.CheckStageEnd());
    // Fatal, because the run's end is dereferenced next.
    ASSERT_TRUE(play.IsRunOver());
    EXPECT_TRUE(play.GetRunEnd()->won);
    EXPECT_EQ(state.GetEndText(), "You Won!");
    EXPECT_EQ(state.GetFinalScore(), TEndTallies::ArcadeFinalScore(levelScore, 11));
    // The plain product checks the tally formula independently: a level score of 200 would give
    // 2200.
    EXPECT_EQ(state.GetFinalScore(), levelScore * 11);

    const int32_t finalScore = state.GetFinalScore();
    // The quest stays where it was; the high-score table takes the run.
    EXPECT_EQ(Profile().currentLevel, 7);
    EXPECT_EQ(Profile().levelsSolved, 7);
    EXPECT_EQ(state.GetHighScoreEntry().name, progress->GetPlayerName());
    EXPECT_EQ(state.GetHighScoreEntry().score, finalScore);
    EXPECT_EQ(state.GetHighScoreEntry().stage, 11);
}

TEST_F(CollapseRunTest, ARunLostByTimeEndsInItsTalliesNotAsAFailedLevel)
{
    S44_Collapse& state = Start(3, 0);
    TCollapsePlay& play = state.GetCollapsePlay();
    play.ResumeClock();
    // With one second left, the single OnSecond call below uses up the time.
    play.GetProgress().secondsLeft = 1;
    const int32_t failed = Profile().failedLevels;
    play.OnSecond(true);
    ASSERT_TRUE(play.IsRunOver());
    EXPECT_TRUE(state.CheckRunEnd());
    // The end is reported once; a second call finds it already handled.
    EXPECT_FALSE(state.CheckRunEnd());
    EXPECT_EQ(state.GetEndText(), "Time's Up!");
    // No field was played, so there is no score to multiply.
    EXPECT_EQ(state.GetFinalScore(), 0);
    EXPECT_EQ(Profile().failedLevels, failed);
}

TEST_F(CollapseRunTest, ABonusCollapseClearsInOneStageAndAddsToTheTotalScore)
{
    S44_Collapse& state = Start(7, 12);
    ASSERT_NE(dynamic_cast<S48_BonusCollapse*>(&state), nullptr);
    TCollapsePlay& play = state.GetCollapsePlay();
    EXPECT_EQ(state.GetStageCount(), 1);
    EXPECT_EQ(play.GetGemGoal(), 12);
    play.ResumeClock();
    // Half of the 300 seconds are left, the same 150 the expected time bonus is worked out from.
    play.GetProgress().secondsLeft = 150;
    const int32_t totalBefore = Profile().totalScore;
    FillStage(state);
    // Read before the stage end is checked, so that the bonus can be added to it separately.
    const int32_t levelScore = play.GetProgress().score;
    EXPECT_TRUE(state.CheckStageEnd());
    ASSERT_TRUE(play.IsRunOver());
    EXPECT_EQ(state.GetEndText(), "Bonus Level Cleared!");
    const int32_t expected = levelScore + TEndTallies::BonusTimeBonus(true, 150, 300, levelScore);
    EXPECT_EQ(state.GetFinalScore(), expected);
    EXPECT_EQ(Profile().totalScore, totalBefore + expected);
    EXPECT_EQ(Profile().levelsSolved, 7);
}
