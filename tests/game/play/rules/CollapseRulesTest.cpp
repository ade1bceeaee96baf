/*
 * Pins down the numbers and texts of the collapse mode and the order in which completed lines are
 * queued. TCollapseRules is called through static functions that take the stage and board size as
 * arguments, so a run exists only where a test feeds the results of PlanStageEnd into the next
 * call. TCollapseQueue does keep state: QueueCompletedLines adds the finished lines through one
 * field and Pop takes them out in the same order.
 */
#include <gtest/gtest.h>

#include "game/play/rules/CollapseQueue.h"
#include "game/play/rules/CollapseRules.h"
#include "tests/game/play/rules/ModeBoards.h"

using namespace NoNo;

namespace {

TEST(CollapseRulesTest, TimeLimitsGoalsStagesAndTexts)
{
    // The limit is one and a half times the number of fields, cut to a whole number: 12 × 12 gives
    // 216, and 5 × 7 gives 52 from 52.5.
    EXPECT_EQ(TCollapseRules::TimeLimit(12, 12), 216);
    EXPECT_EQ(TCollapseRules::TimeLimit(6, 6), 54);
    EXPECT_EQ(TCollapseRules::TimeLimit(5, 7), 52);
    EXPECT_EQ(TCollapseRules::GemGoal(false, 12, 12, 40), 216);
    // On a bonus level the goal is the last argument itself; otherwise it follows from the board's
    // size.
    EXPECT_EQ(TCollapseRules::GemGoal(true, 12, 12, 40), 40);
    EXPECT_EQ(TCollapseRules::StageCount(false), 10);
    EXPECT_EQ(TCollapseRules::StageCount(true), 1);
    EXPECT_EQ(TCollapseRules::WinText(false), "You Won!");
    EXPECT_EQ(TCollapseRules::WinText(true), "Bonus Level Cleared!");
    EXPECT_EQ(TCollapseRules::BannerText(false), "Bonus Level");
    EXPECT_EQ(TCollapseRules::BannerText(true), "Bonus Stage");
    EXPECT_FLOAT_EQ(TCollapseRules::FieldScale(5), 0.46315f);
    EXPECT_FLOAT_EQ(TCollapseRules::FieldScale(6), 0.32f);
}

TEST(CollapseRulesTest, AStageEndGrantsTimeAndGrowsTheBoard)
{
    // The 270 extra seconds are five times the time limit of the finished 6 × 6 board, which is
    // 54.
    const auto end = TCollapseRules::PlanStageEnd(false, 1, 6, 6, 23);
    EXPECT_FALSE(end.runWon);
    EXPECT_EQ(end.newStage, 2);
    EXPECT_EQ(end.extraSeconds, 270);
    EXPECT_EQ(end.nextSide, 7);
    EXPECT_EQ(end.theme, 1);
    EXPECT_EQ(end.boardStyle, 15);
    EXPECT_EQ(end.completedText, "Stage 1 Completed");
    EXPECT_EQ(end.extraTimeText, "Extented Time:");
    EXPECT_EQ(end.nextStageText, "Stage 2");
}

TEST(CollapseRulesTest, TheSmallFieldsComeOnceAtTheStageEndThatMakesStageSix)
{
    // The stage passed in is the one just finished, so 5 is the end that leads to stage 6.
    // FieldScale changes at that same stage.
    for (int32_t stage = 1; stage < 10; ++stage)
        EXPECT_EQ(TCollapseRules::PlanStageEnd(false, stage, 8, 8, 0).switchToSmallFields, stage == 5) << stage;
}

TEST(CollapseRulesTest, TheLastStageWinsTheRun)
{
    const struct
    {
        bool bonus;
        int32_t stage;
        bool won;
    } cases[] = {{false, 9, false}, {false, 10, true}, {true, 1, true}};
    for (const auto& c : cases) {
        const auto end = TCollapseRules::PlanStageEnd(c.bonus, c.stage, 8, 8, 4);
        EXPECT_EQ(end.runWon, c.won) << c.bonus << c.stage;
        // The stage number still moves on when the run is won, so a won arcade run ends at 11.
        EXPECT_EQ(end.newStage, c.stage + 1);
        if (c.won) {
            EXPECT_EQ(end.extraSeconds, 0);
        }
    }
}

TEST(CollapseRulesTest, BannerTemples)
{
    // For the same count a bonus level shows the temple before the regular one (500 gives 13 and
    // 14), but never one below 0. The 1028 case gives only 1, so the temple does not simply keep
    // rising with the count.
    const struct
    {
        bool bonus;
        int32_t solved, temple;
    } cases[] = {{true, 14, 0}, {false, 14, 1},  {true, 0, 0},     {true, 13, 0},
                 {false, 0, 0}, {true, 1028, 1}, {false, 500, 14}, {true, 500, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(TCollapseRules::BannerTemple(c.bonus, c.solved), c.temple) << c.bonus << " " << c.solved;
}

TEST(CollapseRulesTest, OnlyAQuestLevelOfARegularModeFinishesRegularly)
{
    // Modes 3 and 7 are refused even on a quest level, and mode 0 is refused without one, so both
    // conditions have to hold.
    const struct
    {
        int32_t mode;
        bool questLevel, regular;
    } cases[] = {{0, true, true},  {0, false, false}, {2, true, true}, {3, true, false},
                 {7, true, false}, {3, false, false}, {6, true, true}};
    for (const auto& c : cases)
        EXPECT_EQ(TCollapseRules::MayRunRegularFinish(c.mode, c.questLevel), c.regular) << c.mode;
}

TEST(CollapseQueueTest, AGemThatCompletesItsRowAndColumnQueuesTheRowFirst)
{
    auto board = modetest::MakeBoard({"#.#", "###", ".#."});
    modetest::MarkRow(*board, 0, "--g");
    modetest::MarkRow(*board, 1, "ggg");
    modetest::MarkRow(*board, 2, "--e");
    TCollapseQueue queue;
    // Field (2, 1) lies in row 1, marked "ggg", and in column 2, marked g, g, e from the top. Both
    // are fully marked, while row 0 still has open fields and is not asked about.
    EXPECT_EQ(queue.QueueCompletedLines(board->GetField(2, 1).get(), 0, false), 2);
    ASSERT_EQ(queue.GetEntries().size(), 2u);
    EXPECT_EQ(queue.Pop(), (TCollapseQueue::TEntry{true, 1}));
    EXPECT_EQ(queue.Pop(), (TCollapseQueue::TEntry{false, 2}));
    EXPECT_TRUE(queue.IsEmpty());

    // Once the run is over nothing collapses any more.
    EXPECT_EQ(queue.QueueCompletedLines(board->GetField(2, 1).get(), 0, true), 0);
    // A null field queues nothing and is no error.
    EXPECT_EQ(queue.QueueCompletedLines(nullptr, 0, false), 0);
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(CollapseQueueTest, WithTrapAutosolveALineIsCompleteWhenItsGemsAre)
{
    auto board = modetest::MakeBoard({"#.#", "...", "..."});
    modetest::MarkRow(*board, 0, "g-g");
    TCollapseQueue queue;
    // Row 0 still has its middle trap unmarked and column 0 has two, so without autosolve neither
    // is complete. With it only the gems count, and both lines are queued. Column 2 has its gem
    // too but does not pass through the field.
    EXPECT_EQ(queue.QueueCompletedLines(board->GetField(0, 0).get(), 0, false), 0);
    EXPECT_EQ(queue.QueueCompletedLines(board->GetField(0, 0).get(), 1, false), 2);
    EXPECT_EQ(queue.Pop(), (TCollapseQueue::TEntry{true, 0}));
    EXPECT_EQ(queue.Pop(), (TCollapseQueue::TEntry{false, 0}));
}

} // namespace

namespace {

TEST(CollapseRulesTest, AWholeArcadeRunGrowsItsBoardAndWinsAfterTenStages)
{
    int32_t stage = 1;
    int32_t side = 6;
    int32_t seconds = NoNo::TCollapseRules::TimeLimit(side, side);
    int32_t smallSwitches = 0;
    std::vector<int32_t> extras;
    for (;;) {
        const auto end = NoNo::TCollapseRules::PlanStageEnd(false, stage, side, side, uint32_t(stage * 7));
        // The stage is taken over before the check for the win, which is why it ends at 11. Side
        // and time are left alone by the winning stage, so ten stages give nine extras.
        stage = end.newStage;
        if (end.runWon)
            break;
        extras.push_back(end.extraSeconds);
        seconds += end.extraSeconds;
        side = end.nextSide;
        smallSwitches += end.switchToSmallFields ? 1 : 0;
        EXPECT_FLOAT_EQ(NoNo::TCollapseRules::FieldScale(stage), stage < 6 ? 0.46315f : 0.32f);
    }
    EXPECT_EQ(stage, 11);
    EXPECT_EQ(side, 15);
    EXPECT_EQ(smallSwitches, 1);
    // Each value is five times the time limit of the board just finished: side 7 has 49 fields, a
    // limit of 73 and so 365 seconds. The changing last argument of PlanStageEnd has no part in
    // it.
    EXPECT_EQ(extras, (std::vector<int32_t>{270, 365, 480, 605, 750, 905, 1080, 1265, 1470}));
}

} // namespace
