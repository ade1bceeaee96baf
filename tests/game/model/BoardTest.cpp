/*
 * Builds small boards from text pictures, runs one board operation on each and compares the
 * resulting picture, states, hints or marks with what is expected. MakeBoard takes one string per
 * row, with '#' for a gem and '.' for a blank; MarkBoard lays a second set of rows over the board
 * as marks, and Picture turns the board back into rows. Where an operation draws random numbers,
 * the test first creates a GFX::TRandomizer that it never hands to the board, and follows its
 * index to predict or count the draws. TShiftLog is attached through SetLooks to record how far a
 * collapse slides the fields.
 */
#include "game/model/Board.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Randomizer.h"
#include "game/model/BoardLooks.h"
#include "game/model/RowHint.h"
#include "tests/game/model/BoardPictures.h"

using namespace NoNo;
using boardtest::MakeBoard;
using boardtest::MarkBoard;
using boardtest::Picture;
using Rows = std::vector<std::string>;

namespace {
// Adds up the cells each field was reported to slide by.
class TShiftLog : public TBoardLooks
{
public:
    // The map creates a zero point for a field reported for the first time, so several reports for
    // one field sum up to its total way.
    void FieldShifted(TBoardField& field, int32_t columns, int32_t rows) override
    {
        GFX::TMyPoint& shift = m_shifts[&field];
        shift = GFX::TMyPoint(shift.x + columns, shift.y + rows);
    }
    // A field that was never reported yields a zero shift, so "did not move" can be checked
    // without a special case and without adding an entry to the map.
    GFX::TMyPoint Of(const TBoardField& field) const
    {
        const auto found = m_shifts.find(&field);
        return found != m_shifts.end() ? found->second : GFX::TMyPoint();
    }

private:
    // Keyed by address: a test must keep the pointer to a field from before the collapse, because
    // the same coordinates hold another field afterwards.
    std::map<const TBoardField*, GFX::TMyPoint> m_shifts;
};
} // namespace

TEST(BoardTest, ANewBoardHasTheDefaultSettings)
{
    TBoard board;
    EXPECT_EQ(board.GetWidth(), 0);
    EXPECT_EQ(board.GetCellCount(), 0);
    // A board without fields does not count as solved, although it has no gem left to find.
    EXPECT_FALSE(board.IsSolved());
    EXPECT_EQ(board.GetCurrentTool(), 1);
    EXPECT_EQ(board.GetLastChangeAnimation(), -1);
    const TLevelSettings& settings = board.GetSettings();
    EXPECT_EQ(settings.GameMode, 0);
    EXPECT_EQ(settings.TotalTime, 1200);
    EXPECT_EQ(settings.RowMode, 1);
    EXPECT_EQ(settings.MinFillRate, 70);
    EXPECT_EQ(settings.Goal, 10);
    // The name carries an underscore after the number, but parsing also takes the spelling without
    // it, as the next check shows. A number past the last mode, such as 8, gives an empty name.
    EXPECT_EQ(GetGameModeName(5), "gmS46_EvaporatingHints");
    EXPECT_EQ(ParseGameModeName("gmS46EvaporatingHints"), 5);
    EXPECT_EQ(ParseGameModeName("gmS48_BonusCollapse"), 7);
    EXPECT_EQ(GetGameModeName(8), "");
    EXPECT_EQ(GetTrapAutosolveModeName(4), "taAutoSolveNextField");
}

// The index of a field is x * height + y. With two rows, (0, 1) has index 1, (2, 0) has 2 * 2 + 0
// = 4 and (2, 1) has 5; numbering by rows would give 3, 2 and 5 instead.
TEST(BoardTest, FieldsAreNumberedColumnFirst)
{
    auto board = MakeBoard({"#..", "..#"});
    EXPECT_EQ(board->GetCellCount(), 6);
    EXPECT_EQ(board->GetLineCount(true), 2);
    EXPECT_EQ(board->GetLineCount(false), 3);
    EXPECT_EQ(board->GetFieldByIndex(1), board->GetField(0, 1));
    EXPECT_EQ(board->GetFieldByIndex(5), board->GetField(2, 1));
    EXPECT_EQ(board->GetFieldIndex(*board->GetField(2, 0)), 4);
    TBoardField stranger;
    // A field that is not on the board also gives 0, the index of the top left field, so the
    // result alone does not tell whether the field belongs to the board.
    EXPECT_EQ(board->GetFieldIndex(stranger), 0);
    std::vector<TBoardField*> order;
    board->ForEachField([&order](const auto& field) { order.push_back(field.get()); });
    EXPECT_EQ(order[1], board->GetField(0, 1).get());
    std::vector<int32_t> orientations;
    board->ForEachLine([&orientations](const auto&, int32_t orientation) { orientations.push_back(orientation); });
    // Orientation 0 is a column and 1 a row. The three columns are visited before the two rows.
    EXPECT_EQ(orientations, (std::vector<int32_t>{0, 0, 0, 1, 1}));
    EXPECT_EQ(board->CountGems(), 2);
    EXPECT_EQ(board->CountBlankFields(), 4);
    EXPECT_FALSE(board->HasMarkedFields());
}

TEST(BoardTest, GridEdgesAtEachSide)
{
    // Directions run clockwise in steps of two: 0 is the top, 2 the right, 4 the bottom and 6 the
    // left side. An odd direction changes nothing.
    struct Case
    {
        Rows before;
        bool add;
        int32_t direction;
        Rows after;
    };
    // The cases include the limits: a board 32 columns wide does not grow to the right, and the
    // last remaining row or column cannot be removed. Removing the top of {"#."} or the left side
    // of {"#", "."} therefore returns the same picture.
    const Case cases[] = {
        {{"#.", ".#"}, true, 0, {"..", "#.", ".#"}},
        {{"#.", ".#"}, true, 4, {"#.", ".#", ".."}},
        {{"#.", ".#"}, true, 2, {"#..", ".#."}},
        {{"#.", ".#"}, true, 6, {".#.", "..#"}},
        {{"#.", ".#"}, true, 3, {"#.", ".#"}},
        {{"#"}, true, 2, {"#."}},
        {{"#.", ".#"}, false, 0, {".#"}},
        {{"#.", ".#"}, false, 4, {"#."}},
        {{"#.", ".#"}, false, 2, {"#", "."}},
        {{"#.", ".#"}, false, 6, {".", "#"}},
        {{"#."}, false, 0, {"#."}},
        {{"#", "."}, false, 6, {"#", "."}},
        {{std::string(32, '#')}, true, 2, {std::string(32, '#')}},
        {{"#.", ".#"}, false, 5, {"#.", ".#"}},
    };
    for (const Case& c : cases) {
        auto board = MakeBoard(c.before);
        if (c.add)
            board->AddGridEdge(c.direction);
        else
            board->RemoveGridEdge(c.direction);
        EXPECT_EQ(Picture(*board), c.after) << c.add << " " << c.direction;
        EXPECT_EQ(board->GetLineCount(true), static_cast<int32_t>(c.after.size()));
        // Lines, indices and hints are rebuilt.
        const auto& last = board->GetField(board->GetWidth() - 1, board->GetHeight() - 1);
        // After the change the bottom right field must carry both edge flags, even when it was an
        // inner field before a row or column was removed.
        EXPECT_EQ(last->GetEdgeFlags() & (kEdgeRight | kEdgeBottom), kEdgeRight | kEdgeBottom);
        EXPECT_EQ(last->GetLine(1), board->GetLine(board->GetHeight() - 1, true));
    }
}

TEST(BoardTest, SolvedDetection)
{
    // In the marks 'g' stands for gem, 'e' for empty, 'w' for a warning and '-' for a covered
    // field.
    struct Case
    {
        Rows marks;
        int32_t trapMode;
        bool solved;
    };
    const Rows picture = {"#.", ".#"};
    // With trap mode 0 every field must be uncovered, but the marks need not be right: {"ew",
    // "wg"} is solved although the top left gem is marked empty. With modes 1 and 4 blanks may
    // stay covered while gems may not, so {"g-", "--"} fails on the gem at (1, 1).
    const Case cases[] = {
        {{"ge", "eg"}, 0, true},  {{"g-", "eg"}, 0, false}, {{"g-", "-g"}, 1, true},
        {{"g-", "--"}, 1, false}, {{"ew", "wg"}, 0, true},  {{"g-", "-g"}, 4, true},
    };
    for (const Case& c : cases) {
        auto board = MakeBoard(picture);
        board->GetSettings().TrapAutosolveMode = c.trapMode;
        MarkBoard(*board, c.marks);
        EXPECT_EQ(board->IsSolved(), c.solved) << c.marks[0] << c.marks[1] << " " << c.trapMode;
    }
}

TEST(BoardTest, AutoMarkSparesOneField)
{
    auto board = MakeBoard({"#..", ".#.", "..#", "#.#"});
    board->AutoMarkAllExceptOne();
    // The spared field is the last in column-first order, index 2 * 4 + 3 = 11, and it is also the
    // last gem. It stays covered, which alone keeps the board from being solved until it is marked
    // below.
    EXPECT_EQ(board->GetField(2, 3)->GetMark(), TFieldMark::Covered);
    EXPECT_EQ(board->GetField(0, 0)->GetMark(), TFieldMark::Gem);
    EXPECT_EQ(board->GetField(1, 0)->GetMark(), TFieldMark::Empty);
    EXPECT_FALSE(board->IsSolved());
    board->GetField(2, 3)->SetMark(TFieldMark::Gem);
    EXPECT_TRUE(board->IsSolved());
}

TEST(BoardTest, ReplacingAStateResetsTheDisplayMode)
{
    auto board = MakeBoard({"#.", ".#"});
    board->ForEachField([](const auto& field) { field->SetDisplayMode(kDisplayPlay); });
    // Replacing a state by itself still counts as a replacement: the blanks go back to showing the
    // solution, while the gem at (0, 0) keeps the play display.
    board->ReplaceFieldState(TFieldState::Blank, TFieldState::Blank);
    EXPECT_EQ(board->GetField(1, 0)->GetState(), TFieldState::Blank);
    EXPECT_EQ(board->GetField(1, 0)->GetDisplayMode(), kDisplaySolution);
    EXPECT_EQ(board->GetField(0, 0)->GetDisplayMode(), kDisplayPlay);
    board->ReplaceFieldState(TFieldState::Red, TFieldState::Blue);
    EXPECT_EQ(board->GetField(0, 0)->GetState(), TFieldState::Blue);
    // Blue is a gem like Red, so the colour change leaves the row hint at one gem.
    EXPECT_EQ(board->GetLine(0, true)->GetHint()->BuildHintText(), "1");
}

TEST(BoardTest, InvertingAndTogglingFields)
{
    // The board's draws move the index of this object, so it has to be alive before any field is
    // inverted.
    GFX::TRandomizer randomizer(7);
    auto board = MakeBoard({"#.", ".."});
    board->ToggleFieldBlack(*board->GetField(1, 0));
    EXPECT_EQ(board->GetField(1, 0)->GetState(), TFieldState::Black);
    // The hint follows the toggle at once; the row now holds two gems side by side.
    EXPECT_EQ(board->GetLine(0, true)->GetHint()->BuildHintText(), "2");
    board->ToggleFieldBlack(*board->GetField(1, 0));
    EXPECT_EQ(board->GetField(1, 0)->GetState(), TFieldState::Blank);

    // Inverting a gem gives a blank. Inverting a blank, as the loop below does, draws a colour.
    board->InvertField(*board->GetField(0, 0));
    EXPECT_EQ(board->GetField(0, 0)->GetState(), TFieldState::Blank);
    // Every number the table holds, including those that draw 18: the state is a real one, 18 gives 6.
    const std::vector<int32_t>& items = randomizer.GetItems();
    bool sawEighteen = false;
    // One pass makes as many draws as the table has numbers, so each number comes up whatever
    // index the pass starts from.
    for (std::size_t i = 0; i < items.size(); ++i) {
        TBoardField& field = *board->GetField(1, 1);
        // The field must be blank before each step, since a gem left by the previous one would
        // turn blank instead of taking the drawn state.
        field.SetState(TFieldState::Blank);
        // Predicts the next draw: the index moves forward first and then reads, wrapping at the
        // end of the table. It has to be computed before InvertField moves the index.
        const int32_t next = items[(std::size_t(randomizer.GetIndex()) + 1) % items.size()];
        board->InvertField(field);
        // States are numbered 0 to 17, so a remainder of 18 has no state and is mapped to 6. A
        // drawn 37 gives 37 % 19 = 18 and thus 6, while 40 gives 2.
        const int32_t expected = next % 19 == 18 ? 6 : next % 19;
        ASSERT_EQ(FieldStateNumber(field.GetState()), expected) << next;
        sawEighteen |= next % 19 == 18;
    }
    // Guards the loop itself: without a number of remainder 18 in the table, the special case
    // would pass untested.
    EXPECT_TRUE(sawEighteen);
}

TEST(BoardTest, LevelProgressOwlsAndGlue)
{
    struct Case
    {
        int32_t mode;
        int32_t level;
        int32_t cycle;
        int32_t owls;
        int32_t glue;
    };
    // In mode 0 the owls depend on the level: 2 at levels 0 and 14, 4 at 15 and 999, none at 1000.
    // The glue there is 4 less the cycle but not below 1, so cycle 2 leaves 2 and cycle 9 leaves
    // 1. In modes 3 and 7 both stay at 4, whatever the level and cycle.
    const Case cases[] = {{0, 14, 0, 2, 4}, {0, 15, 1, 4, 3}, {0, 999, 2, 4, 2}, {0, 1000, 3, 0, 1},
                          {0, 0, 9, 2, 1},  {3, 14, 5, 4, 4}, {7, 1000, 0, 4, 4}};
    for (const Case& c : cases) {
        TBoard board;
        board.GetSettings().GameMode = c.mode;
        board.GetSettings().TotalTime = 300;
        board.GetSettings().GemBrokenPenaltyBase = 77;
        TBoard::TCurrentLevelProgress record;
        // A leftover score shows that the record is filled afresh and not merely topped up.
        record.score = 99;
        board.CreateLevelProgress(record, c.level, c.cycle);
        EXPECT_EQ(record.owlsLeft, c.owls) << c.mode << " " << c.level;
        EXPECT_EQ(record.glueLeft, c.glue) << c.mode << " " << c.cycle;
        // The time and the gem penalty come from the settings changed above; the time penalty of
        // 60 and the row combo value of 10 are the defaults.
        EXPECT_EQ(record.secondsLeft, 300);
        EXPECT_EQ(record.score, 0);
        EXPECT_EQ(record.gemBrokenPenalty, 77);
        EXPECT_EQ(record.timePenalty, 60);
        EXPECT_EQ(record.rowComboValue, 10);
        EXPECT_TRUE(record.clean);
    }
}

TEST(BoardTest, BreakingTheBoardDropsEveryPieceButTheLargest)
{
    struct Case
    {
        Rows marks;
        int32_t startX;
        int32_t startY;
        Rows after;
    };
    const Rows picture = {".....", ".....", "....."};
    // The fields marked 'e' form the crack. It splits the others into pieces and does not drop
    // itself. In the last case the pieces have 3, 2 and 3 fields: the right one ties with the
    // left, is found later and stays, so the left and the middle drop and show as 'x'.
    const Case cases[] = {
        // The crack leaves one piece: nothing drops.
        {{"e----", "e----", "e----"}, 0, 0, {".....", ".....", "....."}},
        // Two pieces of 6: the one found later (the right one) stays.
        {{"--e--", "--e--", "--e--"}, 2, 1, {"xx...", "xx...", "xx..."}},
        // Pieces of 3 and 9: the larger stays.
        {{"-e---", "-e---", "-e---"}, 1, 0, {"x....", "x....", "x...."}},
        // Three pieces.
        {{"-e-e-", "-e-e-", "-eee-"}, 1, 0, {"x.x..", "x.x..", "x...."}},
    };
    for (const Case& c : cases) {
        auto board = MakeBoard(picture);
        MarkBoard(*board, c.marks);
        // The start field has to lie on the crack, as it does in each case.
        board->BreakTheBoard(*board->GetField(c.startX, c.startY));
        EXPECT_EQ(Picture(*board), c.after) << c.marks[0];
        // Dropped fields carry their right mark.
        for (int32_t x = 0; x < board->GetWidth(); ++x)
            for (int32_t y = 0; y < board->GetHeight(); ++y)
                if (board->GetField(x, y)->IsBroken()) {
                    // The picture is all blank, so the right mark is Empty.
                    EXPECT_EQ(board->GetField(x, y)->GetMark(), TFieldMark::Empty);
                }
    }
}

TEST(BoardTest, CollapsingARowRefillsAtTheNearerEdge)
{
    GFX::TRandomizer randomizer(3);
    struct Case
    {
        int32_t index;
        Rows after;
        int32_t refilledRow;
    };
    const Rows picture = {"#..", ".#.", "..#", "###"};
    // With four rows, collapsing row 0 or 1 refills at the top and row 2 or 3 at the bottom. For
    // index 2, row 3 moves up into its place and the new fields become row 3; the rows above stay
    // where they are.
    const Case cases[] = {
        {2, {"#..", ".#.", "###", "ooo"}, 3},
        {1, {"ooo", "#..", "..#", "###"}, 0},
        {0, {"ooo", ".#.", "..#", "###"}, 0},
        {3, {"#..", ".#.", "..#", "ooo"}, 3},
    };
    for (const Case& c : cases) {
        auto board = MakeBoard(picture);
        board->GetPalette() = {TFieldState::Yellow, TFieldState::LightBlue};
        // A rate of 100 makes every refilled field a gem, here Yellow, the first palette entry.
        // The tests below use -1 to get blanks instead.
        board->GetSettings().MinFillRate = 100;
        board->CollapseLine(c.index, true);
        ASSERT_EQ(board->GetHeight(), 4);
        Rows rows = Picture(*board);
        for (int32_t x = 0; x < 3; ++x) {
            const auto& refill = board->GetField(x, c.refilledRow);
            EXPECT_EQ(refill->GetState(), TFieldState::Yellow);
            EXPECT_EQ(refill->GetFlags() & kFlagRefilled, kFlagRefilled);
            EXPECT_EQ(refill->GetDisplayMode(), kDisplayPlay);
            // The picture shows refilled gems as '#', like the ones that moved. Overwriting them
            // with 'o' keeps a refilled row apart from the old row "###".
            rows[std::size_t(c.refilledRow)][std::size_t(x)] = 'o';
        }
        EXPECT_EQ(rows, c.after) << c.index;
        // Hints and edges follow the new lines.
        EXPECT_EQ(board->GetLine(c.refilledRow, true)->GetHint()->BuildHintText(), "3");
        // For a refill at the top the flag must have moved to the new row, as the old top row is
        // now an inner one.
        EXPECT_EQ(board->GetField(0, 0)->GetEdgeFlags() & kEdgeTop, kEdgeTop);
    }
}

TEST(BoardTest, CollapsingSlidesTheFieldsByOneCell)
{
    GFX::TRandomizer randomizer(3);
    auto board = MakeBoard({"#..", ".#.", "..#", "###"});
    board->GetPalette() = {TFieldState::Yellow, TFieldState::LightBlue};
    board->GetSettings().MinFillRate = -1;
    auto shifts = std::make_shared<TShiftLog>();
    board->SetLooks(shifts);
    // Both pointers are taken before the collapse, because afterwards (0, 3) is the refilled field
    // and the old one sits at (0, 2).
    const auto movedUp = board->GetField(0, 3);
    const auto stays = board->GetField(0, 1);
    board->CollapseLine(2, true);
    EXPECT_EQ(shifts->Of(*movedUp), GFX::TMyPoint(0, -1));
    EXPECT_EQ(shifts->Of(*stays), GFX::TMyPoint(0, 0));
    EXPECT_EQ(board->GetField(0, 3)->GetState(), TFieldState::Blank);

    // A column left of the middle refills at the left; the columns up to it slide right.
    auto wide = MakeBoard({"#.#.#", "#.#.#"});
    wide->GetPalette() = {TFieldState::Yellow, TFieldState::LightBlue};
    wide->GetSettings().MinFillRate = 100;
    // One log can serve both boards, as their fields have different addresses.
    wide->SetLooks(shifts);
    const auto first = wide->GetField(0, 0);
    const auto last = wide->GetField(4, 0);
    wide->CollapseLine(1, false);
    // Without column 1 the row "#.#.#" becomes "##.#", and the Yellow column put in front makes it
    // "###.#".
    EXPECT_EQ(Picture(*wide), (Rows{"###.#", "###.#"}));
    EXPECT_EQ(wide->GetField(1, 0), first);
    EXPECT_EQ(shifts->Of(*first), GFX::TMyPoint(1, 0));
    EXPECT_EQ(shifts->Of(*last), GFX::TMyPoint(0, 0));
    EXPECT_EQ(wide->GetField(0, 0)->GetState(), TFieldState::Yellow);
    EXPECT_EQ(wide->GetWidth(), 5);

    // One draw per refilled field, one for the sound of a line that is not at an edge, and one more
    // when the new board cannot be solved (collapsing the last row leaves three rows of one gem in
    // three columns of one gem: a guess).
    struct DrawCase
    {
        int32_t index;
        int32_t draws;
    };
    // Three fields are refilled each time. Row 0 is at the edge and leaves a solvable board: 3
    // draws. Row 3 is at the edge but leaves a guess: 3 + 1 = 4. Row 1 is inside and leaves a
    // solvable board: 3 + 1 for the sound = 4.
    for (const DrawCase& c : {DrawCase{0, 3}, DrawCase{3, 4}, DrawCase{1, 4}}) {
        auto counted = MakeBoard({"#..", ".#.", "..#", "###"});
        counted->GetPalette() = {TFieldState::Yellow, TFieldState::LightBlue};
        counted->GetSettings().MinFillRate = -1;
        // The difference counts draws only as long as the index does not wrap around the table in
        // between.
        const int32_t before = randomizer.GetIndex();
        counted->CollapseLine(c.index, true);
        EXPECT_EQ(randomizer.GetIndex() - before, c.draws) << c.index;
    }

    // Too small, or without a palette of two: nothing happens.
    auto small = MakeBoard({"##"});
    small->GetPalette() = {TFieldState::Yellow, TFieldState::LightBlue};
    small->CollapseLine(0, true);
    EXPECT_EQ(Picture(*small), Rows{"##"});
    auto noPalette = MakeBoard({"##", "##"});
    noPalette->CollapseLine(0, true);
    EXPECT_EQ(Picture(*noPalette), (Rows{"##", "##"}));
}

TEST(BoardTest, ACollapseLeavesWhatTheMarksAndHintsDecideInTheFields)
{
    GFX::TRandomizer randomizer(5);
    struct Case
    {
        const char* what;
        Rows marks;
        bool solved;
        int32_t draws;
    };
    // Collapsing the last row of the picture leaves "#.", ".#" and a blank row: the hints alone
    // cannot tell the two diagonals apart, one mark can.
    const Case cases[] = {
        {"one gem marked", {"g-", "--", "--"}, true, 2},
        {"no marks", {"--", "--", "--"}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto board = MakeBoard({"#.", ".#", "##"});
        // The mark is set before the collapse, so it must survive the rebuilding of the lines to
        // help the solver.
        MarkBoard(*board, c.marks);
        board->GetPalette() = {TFieldState::Yellow, TFieldState::LightBlue};
        board->GetSettings().MinFillRate = -1;
        const int32_t before = randomizer.GetIndex();
        board->CollapseLine(2, true);
        ASSERT_EQ(Picture(*board), (Rows{"#.", ".#", ".."}));
        EXPECT_EQ(randomizer.GetIndex() - before, c.draws);
        for (int32_t x = 0; x < 2; ++x)
            for (int32_t y = 0; y < 3; ++y) {
                const TBoardField& field = *board->GetField(x, y);
                // The blank row is decided by its hint alone.
                const bool decided = c.solved || y == 2;
                EXPECT_EQ(field.IsFixed(), decided) << x << "," << y;
                if (decided) {
                    // For a fixed field the solver's state is 1 for a gem and 0 for a blank, and
                    // it must agree with the picture.
                    EXPECT_EQ(field.GetSolverState(), field.IsGem() ? 1 : 0) << x << "," << y;
                }
            }
    }
}
