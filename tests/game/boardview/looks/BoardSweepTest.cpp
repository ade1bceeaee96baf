/*
 * Checks which fields a board sweep animates, in what order, at what delay and with which sound,
 * and where a board's geometry puts its fields and hints. RunFieldSweep gets a board, a type
 * number, a start time and a step, and each call it makes on the recording player becomes one line
 * of text. Comparing the whole list tests the order of the calls as well as their content.
 */
#include "game/boardview/BoardSweep.h"
#include "game/boardview/BoardGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/boardview/BoardLayout.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"

namespace NoNo {
namespace {

// Everything a sweep starts, as "what x,y @ms": the animation, the field, the start time after the
// sweep's own start; sounds as "sound name".
class TRecordingSweepPlayer : public TSweepPlayer
{
public:
    // Has to be the start time given to the sweep as well, since recorded times are differences
    // from it.
    explicit TRecordingSweepPlayer(const GFX::TMyTime& origin) : m_origin(origin) {}

    void PlaySound(const std::string& name) override { calls.push_back("sound " + name); }
    void TileIn(TBoardField& field, int32_t variant, const GFX::TMyTime& start, bool notify, uint32_t context) override
    {
        // The number after the name is the variant, and a star marks a start that asks to be
        // notified.
        Record("in" + std::to_string(variant) + (notify ? "*" : ""), field, start, context);
    }
    void TileOut(TBoardField& field, int32_t variant, const GFX::TMyTime& start, uint32_t context) override
    {
        Record("out" + std::to_string(variant), field, start, context);
    }
    void FallIn(TBoardField& field, const GFX::TMyTime& start, bool notify, uint32_t context) override
    {
        Record(std::string("fallin") + (notify ? "*" : ""), field, start, context);
    }
    void FallOut(TBoardField& field, const GFX::TMyTime& start, uint32_t context) override
    {
        Record("fallout", field, start, context);
    }
    void Glitter(TBoardField& field, const GFX::TMyTime& start, int32_t durationMs, float) override
    {
        // Glitter and fade carry no context, so their #0 is a filler and not a field index. The
        // duration becomes part of the name, as in glitter130.
        Record("glitter" + std::to_string(durationMs), field, start, 0);
    }
    void FadeOutAt(TBoardField& field, const GFX::TMyTime& start) override { Record("fade", field, start, 0); }

    std::vector<std::string> calls;

private:
    void Record(const std::string& what, TBoardField& field, const GFX::TMyTime& start, uint32_t context)
    {
        const GFX::TMyTime oneMs = GFX::TMyTime::FromMilliseconds(1);
        const double ms = GFX::TMyTime::Ratio(start, oneMs) - GFX::TMyTime::Ratio(m_origin, oneMs);
        // The cast cuts towards zero, so half a millisecond is added away from zero first: -399.9
        // becomes -400.4 and then -400, where adding 0.5 would give -399.
        calls.push_back(
            what + " " + std::to_string(field.GetColumnIndex()) + "," + std::to_string(field.GetRowIndex()) + " @" +
            std::to_string(static_cast<int64_t>(ms < 0 ? ms - 0.5 : ms + 0.5)) + " #" + std::to_string(context));
    }

    GFX::TMyTime m_origin;
};

class BoardSweep : public ::testing::Test
{
protected:
    GFX::TMyTime origin = GFX::TMyTime::FromMilliseconds(5000);
    // Built from origin, which therefore has to be declared before it.
    TRecordingSweepPlayer player{origin};
};

TEST_F(BoardSweep, OrderAndEdgesOfAThreeByTwoBoard)
{
    const std::vector<TSweepStart> plan = PlanSweep(3, 2, 100);
    std::vector<std::string> seen;
    for (const TSweepStart& s : plan)
        seen.push_back(std::to_string(s.x) + "," + std::to_string(s.y) + "@" + std::to_string(s.delayMs) +
                       (s.edge ? "e" : ""));
    // The delay is (x + y) × 100. Within a diagonal the start goes from the top row down to the
    // left, so 2,0 comes before 1,1. The e marks fields in the last column or last row, which is
    // why 1,0 has none.
    EXPECT_EQ(seen, (std::vector<std::string>{"0,0@0", "1,0@100", "0,1@100e", "2,0@200e", "1,1@200e", "2,1@300e"}));
}

TEST_F(BoardSweep, LargestBoardHasSixtyFourDiagonals)
{
    const std::vector<TSweepStart> plan = PlanSweep(32, 32, DefaultSweepStepMs(32, 32));
    ASSERT_EQ(plan.size(), 1024u);
    // x + y runs from 0 to 62 and the default step is 1200 / 64, cut to 18, so the last tile
    // starts at 1116 ms.
    EXPECT_EQ(plan.back().delayMs, 62 * 18);
    EXPECT_EQ(plan.back().x, 31);
    EXPECT_TRUE(PlanSweep(0, 5, 10).empty());
}

TEST_F(BoardSweep, SoundsOfEveryType)
{
    struct TCase
    {
        int32_t type;
        const char* sound;
    };
    // These are the type numbers RunFieldSweep takes. Types 10 and 18 come back below with the
    // same sounds, recorded ahead of the first tile.
    for (const TCase c :
         {TCase{0, "windclick.ogg"}, TCase{2, "windclick.ogg"}, TCase{6, "windclick.ogg"}, TCase{3, ""}, TCase{7, ""},
          TCase{10, "wind2.ogg"}, TCase{16, "wind2.ogg"}, TCase{13, ""}, TCase{18, "wind3.ogg"}, TCase{19, ""}})
        EXPECT_EQ(SweepSoundFor(c.type), c.sound) << c.type;
}

TEST_F(BoardSweep, TileInOnTwoByTwoWithEdgeBindings)
{
    TBoard board;
    board.Resize(2, 2);
    // A step of -1 takes the default for the board's size. Only 0,0 lies outside the last column
    // and row, so it alone goes without the star.
    EXPECT_EQ(RunFieldSweep(board, 1, origin, -1, player), 1);
    // 1200 / 4 = 300 ms between diagonals; context is the linear index x × H + y.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"sound windclick.ogg", "in2 0,0 @0 #0", "in2* 1,0 @300 #2",
                                                      "in2* 0,1 @300 #1", "in2* 1,1 @600 #3"}));
}

TEST_F(BoardSweep, OneFieldBoardSweepsWithoutDividingByZero)
{
    TBoard board;
    board.Resize(1, 1);
    RunFieldSweep(board, 10, origin, -1, player);
    // A single field has only the diagonal with delay 0, so the size of the step does not show.
    // TileOut has no notify argument, hence no star.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"sound wind2.ogg", "out1 0,0 @0 #0"}));
}

TEST_F(BoardSweep, FallInLeadsThenTilesAppear)
{
    TBoard board;
    board.Resize(1, 2);
    EXPECT_EQ(RunFieldSweep(board, 3, origin, -1, player), 3);
    // Two passes over the board: all falls first, then the sound and the tiles. Each fall starts
    // 400 ms ahead of its own tile, so 0,1 falls at 300 - 400 = -100. Both fields lie in the only
    // column, which is also the last, so both carry the star.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"fallin* 0,0 @-400 #0", "fallin* 0,1 @-100 #1",
                                                      "sound windclick.ogg", "in1* 0,0 @0 #0", "in1* 0,1 @300 #1"}));
}

TEST_F(BoardSweep, FallOutThenTilesVanish)
{
    TBoard board;
    board.Resize(1, 1);
    RunFieldSweep(board, 14, origin, 50, player);
    // Here the fall has no lead: it starts at 0 together with the vanishing tile.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"fallout 0,0 @0 #0", "sound wind2.ogg", "out2 0,0 @0 #0"}));
}

TEST_F(BoardSweep, UnknownTypeStartsNothing)
{
    TBoard board;
    board.Resize(3, 3);
    // The type comes back unchanged even when nothing starts, so the result does not tell whether
    // a sweep ran.
    EXPECT_EQ(RunFieldSweep(board, 7, origin, -1, player), 7);
    EXPECT_TRUE(player.calls.empty());
}

TEST_F(BoardSweep, HideAndGlitterPickFieldsByMark)
{
    TBoard board;
    board.Resize(4, 1);
    // Has to run before the single fields are set up, or it would overwrite the solution display
    // of field 3.
    board.ForEachField([](const std::shared_ptr<TBoardField>& f) { f->SetDisplayMode(kDisplayPlay); });
    board.GetField(0, 0)->SetState(TFieldState::Red);
    board.GetField(1, 0)->SetState(TFieldState::Blank);
    board.GetField(1, 0)->SetTrapRevealed(true);
    board.GetField(1, 0)->SetMark(TFieldMark::Empty);
    board.GetField(2, 0)->SetState(TFieldState::Orange);
    board.GetField(2, 0)->SetMark(TFieldMark::Gem);
    board.GetField(3, 0)->SetDisplayMode(kDisplaySolution);
    RunFieldSweep(board, 18, origin, 10, player);
    // Field 2, marked as a gem, and field 3, showing the solution, are left alone.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"sound wind3.ogg", "out1 0,0 @0 #0", "out1 1,0 @10 #1"}));
    player.calls.clear();
    RunFieldSweep(board, 19, origin, 10, player);
    // Delays still follow the field's place on the board: field 2 starts at 2 × 10 = 20 although
    // field 0 was skipped.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"fade 1,0 @10 #0", "glitter130 2,0 @20 #0"}));
}

} // namespace
} // namespace NoNo

namespace NoNo {
namespace {

TEST(BoardPlacement, BoardAnswersFieldsHintAnchorsAndLastSweep)
{
    TBoard board;
    board.Resize(10, 15);
    GeometryOf(board).cell = 20;
    GeometryOf(board).gap = 3;
    GeometryOf(board).gaps = true;
    GeometryOf(board).position = {100, 50};
    PlaceFields(board);
    // Column 6 lies six cells of 20 and one gap of 3 from the first centre; row 2 comes before any
    // gap.
    EXPECT_EQ(FieldCentre(*board.GetField(6, 2)), (GFX::TMyPoint{100 + 120 + 3, 50 + 40}));
    EXPECT_EQ(FieldAt(board, 223, 90), board.GetField(6, 2));
    // Column 4's tile ends at pixel 189 and column 5's begins at 193, so 191 falls in the gap
    // between them.
    EXPECT_EQ(FieldAt(board, 191, 90), nullptr);
    EXPECT_EQ(HintOriginOf(board, *board.GetLine(6, false)), (GFX::TMyPoint{223, 50 - 13}));
    // Row 14 has two gaps above it, after rows 4 and 9, which gives the 6. The 13 pixels off the
    // board follow the cell size.
    EXPECT_EQ(HintOriginOf(board, *board.GetLine(14, true)), (GFX::TMyPoint{100 - 13, 50 + 280 + 6}));
    TBoard other;
    other.Resize(2, 2);
    // A line that belongs to another board yields the zero point.
    EXPECT_EQ(HintOriginOf(board, *other.GetLine(0, true)), (GFX::TMyPoint{}));
    EXPECT_EQ(HintRevealDelayOf(board), 40);
    TRecordingSweepPlayer player(GFX::TMyTime::Now());
    // Only the remembered type is checked afterwards, not what the player recorded.
    TBoardView(board).ChangeFieldStatesAnimated(13, GFX::TMyTime::Now(), -1, player);
    EXPECT_EQ(board.GetLastChangeAnimation(), 13);
}

} // namespace
} // namespace NoNo
