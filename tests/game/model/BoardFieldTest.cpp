/*
 * Checks what a single board field reports about itself: its colour and file code, its marks, its
 * solver state, its neighbours and lines, and the region it joins. Apart from the state and file
 * code test, each test draws a small board as text, because edges, neighbours and line counters
 * come from the board around the field. A recording looks object, set on the board, counts the
 * calls that a mark or a warning check sets off. The display mode has to be play before marks are
 * judged, and region stamps are cleared before regions are counted.
 */
#include "game/model/BoardField.h"

#include <gtest/gtest.h>

#include "game/model/Board.h"
#include "game/model/BoardLooks.h"
#include "game/model/RowHint.h"
#include "tests/game/model/BoardPictures.h"

using namespace NoNo;
using boardtest::MakeBoard;

namespace {
// Records what the rules ask of the looks.
class RecordingLooks : public TBoardLooks
{
public:
    void AnimateUncoverGem(TBoardField&, const GFX::TMyTime&, std::unique_ptr<GFX::TTIFEventListenerStruct> binding,
                           uint32_t) override
    {
        ++uncoveredGems;
        // The binding is owned by the parameter and ends with the call, so just its presence is
        // kept.
        gotBinding = binding != nullptr;
    }
    void AnimateUncoverEmpty(TBoardField&) override { ++uncoveredEmpty; }
    void ShowWarningMarkOnGem(TBoardField&) override { ++warnings; }
    int uncoveredGems = 0;
    int uncoveredEmpty = 0;
    int warnings = 0;
    bool gotBinding = false;
};
} // namespace

TEST(BoardFieldTest, StatesColoursAndFileCodes)
{
    TBoardField field;
    EXPECT_EQ(field.GetState(), TFieldState::Blank);
    // Unset is not kept as a state of its own: the field reads back as Blank.
    field.SetState(TFieldState::Unset);
    EXPECT_EQ(field.GetState(), TFieldState::Blank);
    EXPECT_FALSE(field.IsGem());
    EXPECT_EQ(TBoardField::GetColourName(field.GetState()), "empty");
    EXPECT_EQ(TBoardField::GetColourName(TFieldState::Unset), "empty");
    EXPECT_EQ(TBoardField::GetColourName(TFieldState::LightGreen), "lgreen");
    EXPECT_EQ(TBoardField::GetColourName(TFieldState::VeryDarkGrey), "vdgrey");
    EXPECT_EQ(TBoardField::GetColourName(FieldStateFromNumber(18)), "");

    struct Case
    {
        int code;
        int state;
    };
    // Codes up to 10 stand for themselves, 11, 20 and 30 lose ten, and from '#' (35) on they lose
    // 28, so '*' (42) gives 14. Both 0xFF, which is -1 as int8_t, and '#' give 7.
    const Case cases[] = {{0xFF, 7}, {'#', 7}, {'$', 8}, {'*', 14}, {'-', 17}, {20, 10}, {9, 9},
                          {0, 0},    {6, 6},   {10, 10}, {11, 1},   {30, 20},  {46, 18}};
    for (const Case& c : cases) {
        EXPECT_EQ(FieldStateNumber(TBoardField::DecodeStateFileCode(static_cast<int8_t>(c.code))), c.state) << c.code;
        // Numbers from kFieldStateCount up are checked as decoded values and not loaded into a
        // field.
        if (c.state < kFieldStateCount) {
            field.SetStateFromFile(static_cast<int8_t>(c.code));
            EXPECT_EQ(FieldStateNumber(field.GetState()), c.state) << c.code;
        }
    }
    for (int state = 0; state < kFieldStateCount; ++state) {
        field.SetState(FieldStateFromNumber(state));
        // Several codes can mean one state, so the round trip compares states after decoding and
        // not the codes themselves.
        EXPECT_EQ(FieldStateNumber(TBoardField::DecodeStateFileCode(static_cast<int8_t>(field.GetStateFileCode()))),
                  state);
    }
    field.SetState(TFieldState::BlankDollar);
    EXPECT_EQ(field.GetStateFileCode(), '$');
}

TEST(BoardFieldTest, ABrokenGemIsNoGem)
{
    auto board = MakeBoard({"##", "##"});
    TBoardField& field = *board->GetField(0, 0);
    field.SetBroken(true);
    EXPECT_FALSE(field.IsGem());
    field.SetDisplayMode(kDisplayPlay);
    EXPECT_FALSE(field.SetMark(TFieldMark::Gem));
    // With all stamps cleared, the count of 0 below comes from the broken field and not from a
    // stamp left behind.
    board->ForEachField([](const auto& f) { f->SetRegionStamp(0); });
    uint16_t edges = 0;
    EXPECT_EQ(field.CountRegion(1, edges, true), 0);
}

TEST(BoardFieldTest, MarksFollowTheDisplayMode)
{
    auto board = MakeBoard({"#.", ".."});
    auto looks = std::make_shared<RecordingLooks>();
    board->SetLooks(looks);
    TBoardField& gem = *board->GetField(0, 0);
    TBoardField& blank = *board->GetField(1, 0);

    // Solution and solver views only store the mark.
    EXPECT_TRUE(gem.SetMark(TFieldMark::Empty));
    EXPECT_EQ(gem.GetMark(), TFieldMark::Empty);
    blank.SetDisplayMode(kDisplaySolver);
    EXPECT_TRUE(blank.SetMark(TFieldMark::Gem));
    EXPECT_EQ(looks->uncoveredGems + looks->uncoveredEmpty, 0);
    // Both fields go back to Covered, so the marks set in play mode start from a clean field.
    gem.SetMark(TFieldMark::Covered);
    blank.SetMark(TFieldMark::Covered);

    gem.SetDisplayMode(kDisplayPlay);
    blank.SetDisplayMode(kDisplayPlay);
    struct Case
    {
        TBoardField* field;
        TFieldMark mark;
        bool result;
    };
    // The result tells whether the mark fits the field: Empty on a gem and Gem on a blank fail,
    // while a warning or the unlisted number 7 passes on either kind tried here.
    const Case cases[] = {{&gem, TFieldMark::Empty, false},
                          {&blank, TFieldMark::Gem, false},
                          {&gem, TFieldMark::Warning, true},
                          {&blank, TFieldMark::Warning, true},
                          {&gem, FieldMarkFromNumber(7), true}};
    for (const Case& c : cases) {
        c.field->SetMark(TFieldMark::Covered);
        EXPECT_EQ(c.field->SetMark(c.mark), c.result) << FieldMarkNumber(c.mark);
        EXPECT_EQ(c.field->GetMark(), c.mark) << "a wrong mark stays";
    }
    gem.SetMark(TFieldMark::Covered);
    // The handler does nothing; the test needs a real listener just to hand over a binding that is
    // not null.
    struct Listener : GFX::TTrackableListener
    {
        void On(const GFX::TTIFEvent&) {}
    } listener;
    EXPECT_TRUE(gem.SetMark(TFieldMark::Gem, GFX::MakeTIFEventBinding(&listener, &Listener::On, 0), 5));
    // A count of exactly 1 also shows that the wrong marks and warnings of the loop above
    // uncovered no gem.
    EXPECT_EQ(looks->uncoveredGems, 1);
    EXPECT_TRUE(looks->gotBinding);
    blank.SetMark(TFieldMark::Covered);
    EXPECT_TRUE(blank.SetMark(TFieldMark::Empty));
    EXPECT_EQ(looks->uncoveredEmpty, 1);
    // The same mark again changes nothing.
    EXPECT_TRUE(gem.SetMark(TFieldMark::Gem));
    EXPECT_EQ(looks->uncoveredGems, 1);

    // Setting a warning does not alert the looks, CheckWarningMark does: on a gem it returns false
    // and shows the warning, on a blank it returns true. The loop above set warnings on both
    // fields, yet the count is 1.
    gem.SetMark(TFieldMark::Warning);
    EXPECT_FALSE(gem.CheckWarningMark());
    EXPECT_EQ(looks->warnings, 1);
    blank.SetMark(TFieldMark::Warning);
    EXPECT_TRUE(blank.CheckWarningMark());
}

TEST(BoardFieldTest, SolverBytesAndDecidedCounters)
{
    auto board = MakeBoard({"#.", ".."});
    TBoardField& field = *board->GetField(0, 0);
    EXPECT_EQ(field.GetSolverState(), -1);
    field.SetSolverMarkByte(1, 0);
    field.SetSolverMarkByte(1, 1);
    // After both calls the field is still undecided (-1); clearing the conflict then leaves it
    // able to be neither empty nor a gem.
    EXPECT_EQ(field.GetSolverState(), -1);
    field.ClearSolverConflict();
    EXPECT_FALSE(field.CanBeEmpty());
    EXPECT_FALSE(field.CanBeGem());
    field.SetSolverState(1);
    EXPECT_EQ(field.GetSolverState(), 1);
    field.SetSolverState(0);
    EXPECT_EQ(field.GetSolverState(), 0);
    // A value other than 0 and 1 does not become the state; 0 is still read back.
    field.SetSolverState(5);
    EXPECT_EQ(field.GetSolverState(), 0);
    field.SetSolverState(1);
    field.SetFixed(1);
    field.SetFixed(1);
    field.SetFixed(0);
    // One field feeds two counters, that of its row and that of its column, and both must stand at
    // 1 after the three calls.
    EXPECT_EQ(board->GetLine(0, true)->GetDecidedCount(), 1);
    EXPECT_EQ(board->GetLine(0, false)->GetDecidedCount(), 1);
}

TEST(BoardFieldTest, NeighboursEdgesAndLines)
{
    auto board = MakeBoard({"#..", ".#.", "..#"});
    const auto& corner = board->GetField(0, 0);
    EXPECT_EQ(corner->GetEdgeFlags(), kEdgeTop | kEdgeLeft);
    EXPECT_EQ(board->GetField(2, 2)->GetEdgeFlags(), kEdgeBottom | kEdgeRight);
    EXPECT_EQ(board->GetField(1, 1)->GetEdgeFlags(), 0);
    const auto& middle = board->GetField(1, 1);
    // Even directions run clockwise from the top: 0 up, 2 right, 4 down, 6 left. Odd numbers and
    // those out of range give null, as does a step off the board.
    EXPECT_EQ(middle->GetNeighbour(0), board->GetField(1, 0));
    EXPECT_EQ(middle->GetNeighbour(2), board->GetField(2, 1));
    EXPECT_EQ(middle->GetNeighbour(4), board->GetField(1, 2));
    EXPECT_EQ(middle->GetNeighbour(6), board->GetField(0, 1));
    for (int direction : {1, 3, 5, 7, 8, -2})
        EXPECT_EQ(middle->GetNeighbour(direction), nullptr) << direction;
    EXPECT_EQ(corner->GetNeighbour(0), nullptr);
    EXPECT_EQ(corner->GetNeighbour(6), nullptr);
    EXPECT_EQ(corner->GetLine(0), board->GetLine(0, false));
    EXPECT_EQ(corner->GetLine(1), board->GetLine(0, true));
    EXPECT_EQ(corner->GetLine(2), nullptr);
    EXPECT_TRUE(corner->SharesLineWith(*board->GetField(0, 2), 0));
    EXPECT_FALSE(corner->SharesLineWith(*board->GetField(0, 2), 1));
    // Row 1 is ".#.": its middle gem belongs to the hint's block 1, and the blank at its left has
    // no block.
    EXPECT_EQ(middle->FindCoveringBlock(1), board->GetLine(1, true)->GetHint()->GetBlock(1));
    EXPECT_EQ(board->GetField(0, 1)->FindCoveringBlock(1), nullptr);
}

TEST(BoardFieldTest, RegionsJoinFieldsOfTheSameRightness)
{
    auto board = MakeBoard({"##.", "#..", "..#"});
    boardtest::MarkBoard(*board, {"gg-", "g--", "---"});
    // Stamps mark the fields already counted, so they start at 0 and each count below uses a
    // number of its own.
    board->ForEachField([](const auto& f) { f->SetRegionStamp(0); });
    uint16_t edges = 0;
    // Right fields: the three marked gems.
    EXPECT_EQ(board->GetField(0, 0)->CountRegion(1, edges, false), 3);
    EXPECT_EQ(edges, kEdgeTop | kEdgeLeft);
    // Cleared so that flags of the first region cannot pass for those of the second.
    edges = 0;
    // The rest: six unmarked fields, all "not right", connected.
    EXPECT_EQ(board->GetField(2, 2)->CountRegion(2, edges, false), 6);
    EXPECT_EQ(edges, kEdgeTop | kEdgeBottom | kEdgeLeft | kEdgeRight);
    // Stamped fields are not counted again.
    EXPECT_EQ(board->GetField(1, 1)->CountRegion(3, edges, true), 0);
}
