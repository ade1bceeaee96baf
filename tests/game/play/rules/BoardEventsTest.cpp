// The rules report what happens to the board as a whole and leave the playing of it to the view; they
// go on once the view has played it, and they act on the field the view says lies under the pointer.

#include "game/play/rules/BoardEvents.h"

#include <gtest/gtest.h>

#include "game/model/BoardField.h"
#include "game/play/rules/CollapsePlay.h"
#include "game/play/rules/GrowingPlay.h"
#include "game/play/rules/SolutionReveal.h"
#include "tests/game/play/rules/PlayTestSupport.h"

using namespace NoNo;
using namespace playtest;

namespace {

using TEvents = std::vector<std::string>;

const std::vector<std::string> kPicture = {"#.#..#", ".##.#.", "#..##.", "##.#..", ".#..##", "#.#.#."};

// Each call makes a new board, because a run changes its board as lines collapse. The settings are
// written before the board is handed to the play.
std::shared_ptr<TBoard> CollapseBoard()
{
    auto board = PlacedBoard(kPicture);
    board->GetSettings().GameMode = 3;
    board->GetSettings().TotalTime = 300;
    return board;
}

} // namespace

TEST(BoardEventsTest, CollapsedLinesAreRefilledOnlyOnceTheViewHasPlayedThem)
{
    SetClockMs(5000);
    RecordingView view;
    view.boardEvents.holdCollapses = true;
    // The play is held by pointer so that the test can end the run while the view, which still
    // keeps its callback, lives on.
    auto play = std::make_unique<TCollapsePlay>(CollapseBoard(), nullptr, view, TLevelPlayOptions{}, false);
    ASSERT_TRUE(play->HasBoard());
    // The clock has to run first, otherwise the pause checked below would prove nothing about the
    // collapse.
    play->ResumeClock();
    play->QueueLine(true, 2);
    play->QueueLine(false, 1);
    ASSERT_TRUE(play->ProcessCollapseQueue());

    // Both queued lines are handled by one call. The first report says that another follows, and
    // the view is left with a single callback for the pair, not one per line.
    EXPECT_EQ(view.boardEvents.events, (TEvents{"line collapsed, another follows", "line collapsed"}));
    EXPECT_TRUE(play->IsGameOver()) << "no input while the view plays the collapse";
    EXPECT_TRUE(play->IsClockPaused());
    ASSERT_EQ(view.boardEvents.held.size(), 1u);

    // Calling the held function is the view's way of saying that it has played the collapse. Only
    // then is the board refilled, input allowed and the clock resumed.
    view.boardEvents.held.front()();
    EXPECT_EQ(view.boardEvents.events.back(), "board refilled");
    EXPECT_FALSE(play->IsGameOver());
    EXPECT_FALSE(play->IsClockPaused());

    // A collapse still playing when the run goes touches nothing once it has played.
    view.boardEvents.held.clear();
    play->QueueLine(true, 0);
    ASSERT_TRUE(play->ProcessCollapseQueue());
    ASSERT_EQ(view.boardEvents.held.size(), 1u);
    // Counted before the run is destroyed, so an event sent by the destruction or by the late
    // callback would both show up.
    const std::size_t reported = view.boardEvents.events.size();
    play.reset();
    view.boardEvents.held.front()();
    EXPECT_EQ(view.boardEvents.events.size(), reported);
}

TEST(BoardEventsTest, AViewThatPlaysNothingLetsTheRunGoOnAtOnce)
{
    SetClockMs(5000);
    RecordingView view;
    TCollapsePlay play(CollapseBoard(), nullptr, view, TLevelPlayOptions{}, false);
    ASSERT_TRUE(play.HasBoard());
    play.QueueLine(false, 3);
    ASSERT_TRUE(play.ProcessCollapseQueue());
    // Nothing is held here, so the refill has already been reported when ProcessCollapseQueue
    // returns.
    EXPECT_EQ(view.boardEvents.events, (TEvents{"line collapsed", "board refilled"}));
    EXPECT_FALSE(play.IsGameOver());
}

TEST(BoardEventsTest, TheRulesReportTheBoardsTurnsInTheirOrder)
{
    SetClockMs(5000);
    struct Case
    {
        const char* name;
        // The play and the free functions report to the same recorder, so one list shows the order
        // across both.
        std::function<void(TGrowingPlay&, TBoard&, IBoardEvents&)> act;
        TEvents expected;
    };
    const Case cases[] = {
        {"a guided line and the next board",
         [](TGrowingPlay& play, TBoard& board, IBoardEvents&) {
             // Growing the board has to end the guidance before it announces the replacement,
             // since the guided line belongs to the old board.
             play.SetGuidedLine(board.GetRowLines()[1]);
             play.GrowBoard();
         },
         {"guided line begins", "guided line ends", "board replacing"}},
        {"the same line guided twice",
         [](TGrowingPlay& play, TBoard& board, IBoardEvents&) {
             // Setting the line that is already guided must not report a second beginning.
             for (int32_t i = 0; i < 2; ++i)
                 play.SetGuidedLine(board.GetColumnLines()[0]);
         },
         {"guided line begins"}},
        {"a lost level's solution",
         [](TGrowingPlay&, TBoard&, IBoardEvents& events) { StartRevealingSolution(events); },
         {"solution revealing"}},
        {"the board going",
         [](TGrowingPlay&, TBoard&, IBoardEvents& events) { StartFallingAway(events); },
         {"board leaving", "hints going"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto board = PlacedBoard(kPicture);
        board->GetSettings().GameMode = 2;
        RecordingView view;
        TGrowingPlay play(board, nullptr, view, TLevelPlayOptions{}, false);
        test.act(play, *board, view.GetBoardEvents());
        // The whole list is compared, so an event sent while the play is being constructed would
        // fail the case too.
        EXPECT_EQ(view.boardEvents.events, test.expected);
    }
}

TEST(BoardEventsTest, ThePointerActsOnTheFieldTheViewShowsUnderIt)
{
    // A view that shows every field one cell to the left of where the board was placed.
    class ShiftedView : public RecordingView
    {
    public:
        std::shared_ptr<TBoardField> FieldAtPoint(const TBoard& board, int32_t x, int32_t y) const override
        {
            // Adding one cell's width to x makes a point on field (0, 0) find field (1, 0).
            return FieldAt(board, x + GeometryOf(board).cell, y);
        }
    };
    SetClockMs(5000);
    auto board = PlacedBoard(kPicture);
    ShiftedView view;
    TLevelPlay play(board, nullptr, view, TLevelPlayOptions{});
    play.ResumeClock();
    play.SelectTool(kToolHand, true);
    Click(play, 0, 0);
    // The picture has a gem at (0, 0) and none at (1, 0). The click is aimed at the first, but the
    // mark must land on the second, which shows that the rules ask the view and do not work out
    // the field themselves.
    EXPECT_EQ(board->GetField(0, 0)->GetMark(), TFieldMark::Covered);
    EXPECT_NE(board->GetField(1, 0)->GetMark(), TFieldMark::Covered);
}
