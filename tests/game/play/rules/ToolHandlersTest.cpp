// One handler per tool: what the hand, the hammer and the owl do to a gem and to a trap, what each use
// counts (mistakes, the move history, owls, glue) and when a tool leaves a field alone.
#include <gtest/gtest.h>

#include "game/play/rules/LevelPlay.h"
#include "tests/game/play/rules/PlayTestSupport.h"

using namespace NoNo;
using namespace playtest;

namespace {

// Field (0, 0) holds a gem, field (1, 0) a trap.
const std::vector<std::string> kPicture = {"#.#.#", ".###.", "#####", ".#.#.", "#...#"};

struct Case
{
    const char* name;
    int32_t tool;
    int32_t x;
    int32_t scorePerTrap;
    int32_t owls;
    // What the use came to.
    bool acted;
    TFieldMark mark;
    int32_t mistakes;
    std::size_t moves;
    bool rightMove;
    int32_t owlsAfter;
    int32_t glueUsed;
};

const Case cases[] = {
    {"the hand digs a gem", kToolHand, 0, 10, 3, true, TFieldMark::Gem, 0, 1, true, 3, 0},
    // A mistake keeps the tool's mark: the field counts as played.
    {"the hand springs a trap", kToolHand, 1, 10, 3, true, TFieldMark::Gem, 1, 1, false, 3, 0},
    {"the hammer smashes a trap", kToolHammer, 1, 10, 3, true, TFieldMark::Empty, 0, 1, true, 3, 0},
    {"the hammer breaks a gem, the glue mends it", kToolHammer, 0, 10, 3, true, TFieldMark::Empty, 1, 1, false, 3, 1},
    {"without trap points the hammer sets a warning", kToolHammer, 1, 0, 3, true, TFieldMark::Warning, 0, 0, true, 3,
     0},
    {"the owl uncovers a gem", kToolOwl, 0, 10, 3, true, TFieldMark::Gem, 0, 1, true, 2, 0},
    {"the owl uncovers a trap", kToolOwl, 1, 10, 3, true, TFieldMark::Empty, 0, 1, true, 2, 0},
    {"without owls the owl does nothing", kToolOwl, 0, 10, 0, false, TFieldMark::Covered, 0, 0, true, 0, 0},
};

class ToolHandlersTest : public ::testing::TestWithParam<Case>
{
protected:
    ToolHandlersTest() { SetClockMs(10000); }
};

} // namespace

TEST_P(ToolHandlersTest, TheToolActsOnTheField)
{
    const Case& c = GetParam();
    std::shared_ptr<TBoard> board = PlacedBoard(kPicture);
    board->GetSettings().TotalTime = 300;
    board->GetSettings().ScorePerTrap = c.scorePerTrap;
    TProfileState profile;
    RecordingView view;
    TLevelPlay play(board, &profile, view, TLevelPlayOptions{});
    play.ResumeClock();
    play.GetProgress().owlsLeft = c.owls;
    const int32_t glue = play.GetProgress().glueLeft;
    // The owl is chosen by its button, which wants an owl to spend; the board takes the tool as it is.
    board->SetCurrentTool(c.tool);

    SCOPED_TRACE(c.name);
    EXPECT_EQ(play.OnFieldMouseEvent(At(*board, c.x, 0)), c.acted);
    EXPECT_EQ(board->GetField(c.x, 0)->GetMark(), c.mark);
    EXPECT_EQ(profile.mistakeCounter, c.mistakes);
    ASSERT_EQ(play.GetHistory().size(), c.moves);
    if (c.moves > 0) {
        EXPECT_EQ(play.GetHistory()[0].correct, c.rightMove);
    }
    EXPECT_EQ(play.GetProgress().owlsLeft, c.owlsAfter);
    EXPECT_EQ(glue - play.GetProgress().glueLeft, c.glueUsed);
    if (c.tool == kToolOwl && c.acted) {
        EXPECT_EQ(board->GetCurrentTool(), kToolHand) << "the hand comes back after the owl";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolHandlersTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::to_string(info.index); });

TEST(ToolHandlersGuidedLineTest, OnTheProfessorsLineTheWrongToolIsStoppedWithAWarning)
{
    SetClockMs(10000);
    std::shared_ptr<TBoard> board = PlacedBoard(kPicture);
    board->GetSettings().TotalTime = 300;
    board->GetSettings().ScorePerTrap = 10;
    TProfileState profile;
    RecordingView view;
    TLevelPlay play(board, &profile, view, TLevelPlayOptions{});
    play.ResumeClock();
    std::shared_ptr<TBoardRow> row = board->GetField(0, 0)->GetLine(1);
    for (const auto& field : row->GetFields())
        field->SetFlag(kFlagGuidedLine, true);
    play.SetGuidedLine(row);

    struct Step
    {
        int32_t tool;
        int32_t x;
        bool acted;
        TFieldMark mark;
    };
    const Step steps[] = {
        {kToolHand, 1, false, TFieldMark::Covered},   // a trap under the hand: warned, left alone
        {kToolHammer, 0, false, TFieldMark::Covered}, // a gem under the hammer: warned, left alone
        {kToolHand, 0, true, TFieldMark::Gem},
        {kToolHammer, 1, true, TFieldMark::Empty},
    };
    for (const Step& step : steps) {
        board->SetCurrentTool(step.tool);
        const std::size_t said = view.professor.size();
        play.OnMouseUp();
        EXPECT_EQ(play.OnFieldMouseEvent(At(*board, step.x, 0)), step.acted) << step.x;
        EXPECT_EQ(board->GetField(step.x, 0)->GetMark(), step.mark) << step.x;
        EXPECT_EQ(view.professor.size(), said + 1) << "the professor speaks to every click on his line";
    }
    EXPECT_EQ(profile.mistakeCounter, 0);
}
