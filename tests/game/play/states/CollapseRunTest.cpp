/*
 * Plays collapse runs through the game screen without frames or a game host, as an arcade run
 * (mode 3) and as a bonus level (mode 7). The fixture starts a run and hands out its play state;
 * helpers then click fields until the stage goal is full. With no frames running, the tests
 * themselves call CheckStageEnd and CheckRunEnd, which carry out the stage change or the ending.
 * Scores and times needed for a comparison are read before these calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/InputEvents.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/StateManager.h"
#include "engine/menus/ModalMenuStateBase.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/effects/BoardViewEvents.h"
#include "game/play/rules/CollapseRules.h"
#include "game/play/rules/RunScores.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S44_Collapse.h"
#include "game/play/states/S48_BonusCollapse.h"
#include "game/screens/S77_CollapseMenu.h"
#include "game/screens/S78_BonusLevelMenu.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/game/play/rules/QuestLevelFixture.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/RecordedMessageBoxes.h"

using namespace NoNo;
using namespace playtest;

namespace {

// Keeps the states the game screen hands it instead of entering them (entering needs a game host).
class TRecordingManager : public TAbstractStateManager
{
public:
    void EnterState(const std::shared_ptr<TAbstractState>& state) override { entered.push_back(state); }
    void ClearStates() override { entered.clear(); }
    std::shared_ptr<TAbstractState> GetCurrentState() const override
    {
        return entered.empty() ? nullptr : entered.back();
    }
    // Shared ownership keeps an entered menu alive while a test works with a plain pointer to it.
    std::vector<std::shared_ptr<TAbstractState>> entered;
};

const std::vector<std::string> kPicture = {"#.#..#", ".##.#.", "#..##.", "##.#..", ".#..##", "#.#.#."};

// Owns the game screen of the run. The state that Start returns belongs to that screen, so
// references to it and to its play end with the next Start or with main.reset().
class CollapseRunTest : public TQuestLevelFixture
{
protected:
    CollapseRunTest() : TQuestLevelFixture(kPicture, "arcade.lv")
    {
        // Replaces the base fixture's level 3. The tests compare with these sevens afterwards to
        // show that a collapse run leaves the quest's progress alone.
        Profile().currentLevel = 7;
        Profile().levelsSolved = 7;
    }
    // The screen goes first, while the base fixture's progress and folders still exist.
    ~CollapseRunTest() override { main.reset(); }

    TProfileState& Profile() { return *progress->GetCurrentProfile(); }

    // Starts a run in the given mode and returns its play state. `adjust` may change the settings
    // after the goal is set; it is captured by reference, so it can only be used while this call
    // lasts.
    S44_Collapse& Start(int32_t gameMode, int32_t goal, const std::function<void(TLevelSettings&)>& adjust = {})
    {
        main = testsupport::MakeArcadeRun(levels.Path() + "arcade.lv", kPicture,
                                          {gameMode, 300, [goal, &adjust](TLevelSettings& settings) {
                                               settings.Goal = goal;
                                               if (adjust)
                                                   adjust(settings);
                                           }});
        // The cast to a reference throws if the mode did not lead to a collapse state, so a test
        // cannot go on with the wrong one.
        return dynamic_cast<S44_Collapse&>(*main->GetPlaySubState());
    }

    // Collapses bring in new fields, so the board is placed anew before each click.
    static bool PlayOneField(S44_Collapse& state)
    {
        PlaceBoard(state.GetBoard());
        // Each field is played with its right tool, so filling a stage makes no mistakes. The
        // result is false once no covered field is left.
        return PlayFirstOpenField(state.GetBoard(), state.GetPlay());
    }
    // Plays fields until the stage goal is full, without carrying out the stage change; that is
    // left to CheckStageEnd. It returns nothing because the ASSERT macros need a void function,
    // and a failed one leaves only this helper, not the calling test.
    static void FillStage(S44_Collapse& state)
    {
        TCollapsePlay& play = state.GetCollapsePlay();
        // The limit of clicks turns a goal that never fills into a failed test instead of an
        // endless loop.
        for (int32_t clicks = 0; clicks < 5000 && !play.IsStageGoalFull(); ++clicks) {
            // While the game counts as over the board takes no input, so the flag is cleared
            // before each click.
            play.SetGameOver(false);
            ASSERT_TRUE(PlayOneField(state));
        }
        // Tells a full goal from a loop that ran out of clicks.
        ASSERT_TRUE(play.IsStageGoalFull());
    }

    std::shared_ptr<S40_GameMain> main;
};

} // namespace

TEST_F(CollapseRunTest, AnArcadeRunGoesThroughItsStagesAndEndsInItsTallies)
{
    // An arcade run has a gem goal of its own: with 0 passed here, stage 1 still asks for 54.
    S44_Collapse& state = Start(3, 0);
    TCollapsePlay& play = state.GetCollapsePlay();
    EXPECT_EQ(state.GetStageCount(), 10);
    EXPECT_EQ(play.GetGemGoal(), 54);
    EXPECT_TRUE(play.AreExplanationsSuppressed());
    play.ResumeClock();
    const int32_t secondsBefore = play.GetProgress().secondsLeft;

    // Stage 1 on the generated 6 x 6 board: completed lines collapse while the goal fills.
    FillStage(state);
    // The call that finds the goal full also moves the run on: new stage, larger board, more time
    // and an empty count of gems.
    EXPECT_TRUE(state.CheckStageEnd());
    EXPECT_EQ(play.GetStage(), 2);
    EXPECT_EQ(state.GetBoard().GetWidth(), 7);
    EXPECT_EQ(state.GetBoard().GetHeight(), 7);
    // The frame clock stands still at the fixture's time, so no playing time is lost in the
    // comparison.
    EXPECT_EQ(play.GetProgress().secondsLeft, secondsBefore + 270);
    EXPECT_EQ(play.GetGemsCollected(), 0);
    EXPECT_EQ(play.GetLevelEnd(), TLevelEnd::Running);
    // The new goal is still empty, so a second call must not skip a stage.
    EXPECT_FALSE(state.CheckStageEnd());

    // On to the last stage; its full goal wins the run.
    for (int32_t stage = 2; stage < 10; ++stage)
        play.RaiseStage();
    // Eight raises led from stage 2 to stage 10 without playing the stages between, so only the
    // last goal has to be filled.
    FillStage(state);
    const int32_t levelScore = play.GetProgress().score;
    EXPECT_TRUE(state.CheckStageEnd());
    ASSERT_TRUE(play.IsRunOver());
    EXPECT_TRUE(play.GetRunEnd()->won);
    EXPECT_EQ(state.GetEndText(), "You Won!");
    // Winning stage 10 counts as having reached stage 11, and the level score is multiplied by
    // that number. The next check spells the product out, so a change inside ArcadeFinalScore
    // cannot pass unnoticed.
    EXPECT_EQ(state.GetFinalScore(), ArcadeFinalScore(levelScore, 11));
    EXPECT_EQ(state.GetFinalScore(), levelScore * 11);

    const int32_t finalScore = state.GetFinalScore();
    // The quest stays where it was; the high-score table takes the run.
    EXPECT_EQ(Profile().currentLevel, 7);
    EXPECT_EQ(Profile().levelsSolved, 7);
    EXPECT_EQ(state.GetHighScoreEntry().name, progress->GetPlayerName());
    EXPECT_EQ(state.GetHighScoreEntry().score, finalScore);
    EXPECT_EQ(state.GetHighScoreEntry().stage, 11);
}

// Without frames the change to the next stage runs at once, the change to the stage of small fields (a new
// field scale, whose pictures the frames would build in pieces) as well.
TEST_F(CollapseRunTest, WithoutFramesTheChangeToTheNextStageEndsAtOnce)
{
    // The first run changes from stage 1 to 2, the second into the first stage with small fields.
    for (const int32_t stage : {1, TCollapseRules::kSmallFieldsStage - 1}) {
        SCOPED_TRACE(stage);
        // Without this, the assignment in Start would build the new run while the old one still
        // exists.
        main.reset();
        S44_Collapse& state = Start(3, 0);
        TCollapsePlay& play = state.GetCollapsePlay();
        // For stage 1 the loop does nothing; otherwise it raises the run to the stage just before
        // the change.
        while (play.GetStage() < stage)
            play.RaiseStage();
        FillStage(state);
        ASSERT_TRUE(state.CheckStageEnd());
        EXPECT_FALSE(state.IsStageChanging());
        EXPECT_FALSE(state.IsNewBoardWaiting());
        EXPECT_EQ(play.GetStage(), stage + 1);
        EXPECT_FALSE(play.IsGameOver()) << "the next stage is played";
    }
}

TEST_F(CollapseRunTest, ARunLostByTimeEndsInItsTalliesNotAsAFailedLevel)
{
    S44_Collapse& state = Start(3, 0);
    TCollapsePlay& play = state.GetCollapsePlay();
    play.ResumeClock();
    // With one second left, the single OnSecond call below uses up the time and ends the run.
    play.GetProgress().secondsLeft = 1;
    const int32_t failed = Profile().failedLevels;
    play.OnSecond(true);
    ASSERT_TRUE(play.IsRunOver());
    EXPECT_TRUE(state.CheckRunEnd());
    // The ending is reported once; a second call must find nothing left to do.
    EXPECT_FALSE(state.CheckRunEnd());
    EXPECT_EQ(state.GetEndText(), "Time's Up!");
    // No field was played, so there is no score for the stage to multiply.
    EXPECT_EQ(state.GetFinalScore(), 0);
    EXPECT_EQ(Profile().failedLevels, failed);
}

TEST_F(CollapseRunTest, ABonusCollapseClearsInOneStageAndAddsToTheTotalScore)
{
    S44_Collapse& state = Start(7, 12);
    // Mode 7 has its own state, derived from the arcade one, so the reference Start returns does
    // not show by itself which of the two was made.
    ASSERT_NE(dynamic_cast<S48_BonusCollapse*>(&state), nullptr);
    TCollapsePlay& play = state.GetCollapsePlay();
    EXPECT_EQ(state.GetStageCount(), 1);
    EXPECT_EQ(play.GetGemGoal(), 12);
    play.ResumeClock();
    play.GetProgress().secondsLeft = 150;
    const int32_t totalBefore = Profile().totalScore;
    FillStage(state);
    // Read before the run ends, because the expected result is worked out from the bare level
    // score.
    const int32_t levelScore = play.GetProgress().score;
    EXPECT_TRUE(state.CheckStageEnd());
    ASSERT_TRUE(play.IsRunOver());
    EXPECT_EQ(state.GetEndText(), "Bonus Level Cleared!");
    // Half the time is left, 150 of the 300 seconds Start sets up. Unlike the arcade run, the
    // bonus level adds a time bonus to its score instead of multiplying by the stage.
    const int32_t expected = levelScore + BonusTimeBonus(true, 150, 300, levelScore);
    EXPECT_EQ(state.GetFinalScore(), expected);
    // The whole final score goes to the player's total, while the count of solved levels stays at
    // 7.
    EXPECT_EQ(Profile().totalScore, totalBefore + expected);
    EXPECT_EQ(Profile().levelsSolved, 7);
}

TEST_F(CollapseRunTest, TheMenuCommandOpensTheCollapseMenuAndItsResultsEndOrResumeTheRun)
{
    struct TCase
    {
        int32_t gameMode;
        const char* result;
        bool bonusMenu;
        // Whether play goes on after the result; the same flag also stands for the menu being
        // allowed to close.
        bool resumes;
    };
    const TCase cases[] = {
        {3, "mr_resume", false, true},
        {7, "mr_resume", true, true},
        {3, "mr_quit_mainmenu_collapse", false, false},
        {3, "mr_abort_collapse", false, false},
        {7, "mr_quit_collapse", true, false},
        // A name the game screen does not act on only closes the menu.
        {7, "mr_somethingelse", true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.result) + " in mode " + std::to_string(c.gameMode));
        S44_Collapse& state = Start(c.gameMode, 12);
        TCollapsePlay& play = state.GetCollapsePlay();
        TRecordingManager manager;
        state.SetManager(&manager);
        play.ResumeClock();

        state.OnCommand(GFX::TUserInteractionEvent{}, "menu");
        ASSERT_EQ(manager.entered.size(), 1u);
        auto* menu = dynamic_cast<S77_CollapseMenu*>(manager.entered.front().get());
        ASSERT_NE(menu, nullptr) << "the collapse modes open the collapse menu";
        // The bonus menu passes the cast to the collapse menu as well, so a second cast is needed
        // to tell the two apart.
        EXPECT_EQ(dynamic_cast<S78_BonusLevelMenu*>(menu) != nullptr, c.bonusMenu);
        EXPECT_TRUE(play.IsClockPaused());
        EXPECT_TRUE(play.IsGameOver()) << "the board takes no input under the menu";
        EXPECT_TRUE(state.IsBoardAwayForMenu());
        // A second press while the menu is open opens nothing more.
        state.OnCommand(GFX::TUserInteractionEvent{}, "menu");
        EXPECT_EQ(manager.entered.size(), 1u);

        // The handler answers through this variable: it stays true when the menu may close and
        // play resumes, and becomes false when the run is being left. In that case clock, input
        // and board stay as they were under the menu.
        bool close = true;
        menu->GetResultSignal()->Emit(c.result, close);
        EXPECT_EQ(close, c.resumes);
        EXPECT_EQ(!play.IsClockPaused(), c.resumes);
        EXPECT_EQ(!play.IsGameOver(), c.resumes);
        EXPECT_EQ(state.IsBoardAwayForMenu(), !c.resumes) << "the board comes back with play";
        // The manager lives only for this round of the loop, so the state lets go of it before
        // either is destroyed.
        state.SetManager(nullptr);
        main.reset();
    }
}

TEST_F(CollapseRunTest, NoMenuOpensOnceTheRunIsOver)
{
    S44_Collapse& state = Start(3, 0);
    TRecordingManager manager;
    state.SetManager(&manager);
    TCollapsePlay& play = state.GetCollapsePlay();
    play.ResumeClock();
    // Ends the run by time, as the quickest way to a finished run without filling a stage.
    play.GetProgress().secondsLeft = 1;
    play.OnSecond(true);
    ASSERT_TRUE(play.IsRunOver());
    state.OnCommand(GFX::TUserInteractionEvent{}, "menu");
    EXPECT_TRUE(manager.entered.empty());
    state.SetManager(nullptr);
}

TEST_F(CollapseRunTest, LinesThatCollapseBringInNewTilesThatSettleOneByOne)
{
    S44_Collapse& state = Start(3, 0);
    TCollapsePlay& play = state.GetCollapsePlay();
    TBoard& board = state.GetBoard();
    // Queues row 2 directly, so the collapse can be checked without playing the row's fields
    // first.
    play.QueueLine(true, 2);
    ASSERT_TRUE(play.ProcessCollapseQueue());
    int32_t refilled = 0;
    // The flag is tested as a single bit because a field can carry others at the same time.
    board.ForEachField([&refilled](const auto& field) {
        if ((field->GetFlags() & kFlagRefilled) != 0)
            ++refilled;
    });
    EXPECT_EQ(refilled, board.GetWidth()) << "a collapsed row is refilled by one new row";
    // Settling must reach exactly the refilled fields, here the 6 of one row on the first stage's
    // 6 x 6 board.
    EXPECT_EQ(TileInRefilledFields(board), refilled);
    EXPECT_FALSE(play.IsGameOver());
}

namespace {
// Settings with which the generator can make no board: nothing painted and nothing inverted.
void NoBoardSettings(TLevelSettings& settings)
{
    settings.MinFillRate = 0;
    settings.InversionProbability = 0;
}
} // namespace

TEST_F(CollapseRunTest, ARunWhoseFirstBoardCannotBeMadeTellsThePlayerAndNeverStarts)
{
    for (const int32_t gameMode : {3, 7}) {
        SCOPED_TRACE(gameMode);
        // Records the message boxes instead of showing them. It is made before the run starts, so
        // a box raised during the start would be counted too.
        testsupport::TRecordedMessageBoxes boxes;
        S44_Collapse& state = Start(gameMode, 12, NoBoardSettings);
        TCollapsePlay& play = state.GetCollapsePlay();
        EXPECT_FALSE(play.HasBoard());
        EXPECT_TRUE(play.IsGameOver()) << "nothing on the board takes input";
        EXPECT_TRUE(play.IsClockPaused());
        EXPECT_FALSE(play.IsRunOver()) << "no tallies and no high score for a run that never started";

        // CheckRunEnd acts here although IsRunOver is false: it is the call that tells the player.
        EXPECT_TRUE(state.CheckRunEnd());
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown().back().text, TCollapsePlay::NoBoardText());
        EXPECT_FALSE(state.CheckRunEnd()) << "the player is told once";
        EXPECT_EQ(boxes.Shown().size(), 1u);
        main.reset();
    }
}

TEST_F(CollapseRunTest, AStageWhoseNextBoardCannotBeMadeStopsTheRunAndTellsThePlayer)
{
    S44_Collapse& state = Start(3, 0);
    TCollapsePlay& play = state.GetCollapsePlay();
    ASSERT_TRUE(play.HasBoard());
    play.ResumeClock();
    FillStage(state);
    // Changed only after stage 1 has been made and filled, so the first board that fails is the
    // one for stage 2.
    NoBoardSettings(state.GetBoard().GetSettings());
    testsupport::TRecordedMessageBoxes boxes;

    // Here the stage check itself raises the message, and it returns true although no new stage
    // can be played.
    EXPECT_TRUE(state.CheckStageEnd());
    EXPECT_FALSE(play.HasBoard());
    EXPECT_TRUE(play.IsGameOver()) << "the run does not go on on a board that is no puzzle";
    EXPECT_TRUE(play.IsClockPaused());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown().back().text, TCollapsePlay::NoBoardText());
}
