/*
 * Checks how a line of the board is turned into its hint: alternating white and black blocks, the
 * hint text, a slack value and a pointer that walks the blocks cell by cell. MakeBoard builds a
 * board from picture strings in which # is a gem, and GetLine picks a row with true and a column
 * with false. Later tests change fields or marks through the board and then ask the line, its hint
 * or a block what it sees.
 */
#include "game/model/RowHint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/model/Board.h"
#include "game/model/HintPointer.h"
#include "tests/game/model/BoardPictures.h"

using namespace NoNo;
using boardtest::MakeBoard;

namespace {
// The block kinds of a hint as text: 'o' optional white, 'm' mandatory white, digits black lengths.
std::string Blocks(const TRowHint& hint)
{
    std::string text;
    for (const THintBlockBase& block : hint.GetBlocks()) {
        if (!text.empty())
            text += ' ';
        text += block.GetKind() == kBlockWhiteOptional    ? "o"
                : block.GetKind() == kBlockWhiteMandatory ? "m"
                                                          : std::to_string(block.GetLength());
    }
    return text;
}

std::string Repeat(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}
} // namespace

TEST(RowHintTest, BlocksTextAndSlackOfTypicalAndEdgeLines)
{
    struct Case
    {
        std::string line;
        std::string blocks;
        std::string text;
        int32_t slack;
    };
    // With a single black block of length n the slack is n * (n + 1) / 2 + 1, whatever the line's
    // length: 5 gives 16, and 2 in a four-cell line gives 4. A line without gems has slack 0 and
    // the text 0.
    const Case cases[] = {
        {"##.#.", "o 2 m 1 o", "2 1", 2},
        {".....", "o", "0", 0},
        {"#####", "o 5 o", "5", 16},
        {"###.#", "o 3 m 1 o", "3 1", 3},
        {"#..#", "o 1 m 1 o", "1 1", 2},
        {"..##", "o 2 o", "2", 4},
        {"#", "o 1 o", "1", 2},
        {".", "o", "0", 0},
        {Repeat("#", 32), "o 32 o", "32", 32 * 33 / 2 + 1},
        {Repeat("#.", 16), "o" + Repeat(" 1 m", 15) + " 1 o", "1" + Repeat(" 1", 15), 2},
        {Repeat(".#", 16), "o" + Repeat(" 1 m", 15) + " 1 o", "1" + Repeat(" 1", 15), 2},
        {Repeat("#.", 8) + Repeat(".", 16), "o" + Repeat(" 1 m", 7) + " 1 o", "1" + Repeat(" 1", 7), 2},
    };
    for (const Case& c : cases) {
        auto board = MakeBoard({c.line});
        TRowHint& hint = *board->GetLine(0, true)->GetHint();
        EXPECT_EQ(Blocks(hint), c.blocks) << c.line;
        EXPECT_EQ(hint.BuildHintText(), c.text) << c.line;
        EXPECT_EQ(hint.GetSlack(), c.slack) << c.line;
    }
}

TEST(RowHintTest, AColumnHintSeparatesByLineFeedsAndTheSlackStaysCached)
{
    auto board = MakeBoard({"#", "#", ".", "#", "."});
    TRowHint& hint = *board->GetLine(0, false)->GetHint();
    EXPECT_EQ(hint.BuildHintText(), "2\n1");
    EXPECT_EQ(hint.GetSlack(), 2);
    EXPECT_EQ(hint.GetLongestBlock(), 2);
    // Filling the gap joins the blocks to one of 4. Rebuilding renews the text, but the slack
    // worked out by the earlier call stays 2, where the single-block pattern would give 4 * 5 / 2
    // + 1 = 11.
    board->GetField(0, 2)->SetState(TFieldState::Red);
    hint.RebuildBlocks();
    EXPECT_EQ(hint.BuildHintText(), "4");
    EXPECT_EQ(hint.GetSlack(), 2);
}

TEST(RowHintTest, APointerWalksTheBlocksCellByCell)
{
    auto board = MakeBoard({"###.#"});
    TRowHint& hint = *board->GetLine(0, true)->GetHint();
    THintPointer pointer(&hint);
    EXPECT_EQ(pointer.GetRequired(), 5);
    EXPECT_EQ(pointer.GetRemaining(), 1);
    struct Step
    {
        bool result;
        uint32_t index;
        int32_t remaining;
        int32_t required;
        bool notMandatory;
    };
    // Remaining counts the current cell, required counts the mandatory cells after it: on the
    // first cell of the 3 that gives 3 and 2 + 1 + 1 = 4. The mandatory white at index 2 is the
    // one stop where notMandatory is false. Past the last block Advance returns false, and
    // repeating it changes nothing.
    const Step steps[] = {{true, 1, 3, 4, true}, {true, 1, 2, 3, true}, {true, 1, 1, 2, true},  {true, 2, 1, 1, false},
                          {true, 3, 1, 0, true}, {true, 4, 1, 0, true}, {false, 5, 0, 0, true}, {false, 5, 0, 0, true}};
    int n = 0;
    for (const Step& s : steps) {
        ++n;
        EXPECT_EQ(pointer.Advance(), s.result) << n;
        EXPECT_EQ(pointer.GetIndex(), s.index) << n;
        EXPECT_EQ(pointer.GetRemaining(), s.remaining) << n;
        EXPECT_EQ(pointer.GetRequired(), s.required) << n;
        EXPECT_EQ(pointer.IsNotMandatory(), s.notMandatory) << n;
    }
    EXPECT_EQ(pointer.GetSteps(), 5);
    EXPECT_FALSE(pointer.IsOnBlock());

    // A saved copy restores the position.
    THintPointer start(&hint);
    THintPointer saved = start;
    start.Advance();
    start.Advance();
    start = saved;
    EXPECT_EQ(start.GetIndex(), 0u);
    EXPECT_EQ(start.GetRequired(), 5);
}

TEST(RowHintTest, MarkedBlocksAndClosedEnds)
{
    auto board = MakeBoard({".###."});
    THintBlockBase& block = *board->GetLine(0, true)->GetHint()->GetBlock(1);
    block.SetOrientation(kRowLine);
    EXPECT_TRUE(block.IsFullyMarked() == false);
    EXPECT_FALSE(block.IsPartlyMarked());
    boardtest::MarkBoard(*board, {"-g---"});
    EXPECT_TRUE(block.IsPartlyMarked());
    EXPECT_FALSE(block.HasClosedEnd());
    boardtest::MarkBoard(*board, {"eg---"});
    EXPECT_TRUE(block.HasClosedEnd());
    boardtest::MarkBoard(*board, {"e--ge"});
    EXPECT_TRUE(block.HasClosedEnd());
    // Cell 4 right after the block is marked e, yet a block whose gems are all marked reports no
    // closed end.
    boardtest::MarkBoard(*board, {"-ggge"});
    EXPECT_TRUE(block.IsFullyMarked());
    EXPECT_FALSE(block.HasClosedEnd());
    const THintBlockBase white = *board->GetLine(0, true)->GetHint()->GetBlock(0);
    EXPECT_TRUE(white.IsFullyMarked());
    EXPECT_FALSE(white.IsPartlyMarked());
}

TEST(RowHintTest, ADisabledHintKeepsItsBlocks)
{
    auto board = MakeBoard({"#.#"});
    const auto& line = board->GetLine(0, true);
    // The field passed in is the exception: it stays enabled while the others and the hint are
    // disabled. Until the hint is enabled again a rebuild leaves its blocks alone, so the text
    // stays 1 1 although the gap is filled; enabling brings it up to 3.
    line->SetFieldsDisabled(board->GetField(0, 0).get(), true);
    EXPECT_FALSE(board->GetField(0, 0)->IsDisabled());
    EXPECT_TRUE(board->GetField(1, 0)->IsDisabled());
    EXPECT_FALSE(line->GetHint()->IsEnabled());
    board->GetField(1, 0)->SetState(TFieldState::Red);
    line->RebuildHintBlocks();
    EXPECT_EQ(line->GetHint()->BuildHintText(), "1 1");
    line->SetFieldsDisabled(board->GetField(0, 0).get(), false);
    EXPECT_FALSE(board->GetField(0, 0)->IsDisabled());
    EXPECT_FALSE(board->GetField(1, 0)->IsDisabled());
    EXPECT_TRUE(line->GetHint()->IsEnabled());
    EXPECT_EQ(line->GetHint()->BuildHintText(), "3");
}

TEST(BoardRowTest, LineQueries)
{
    auto board = MakeBoard({"#.#.", "...."});
    const auto& row = board->GetLine(0, true);
    // Bit 0 stands for the first cell here: gems at 0 and 2 give 1 + 4 = 5. SetFromGemMask below
    // counts from the other end, with bit 0 as the last cell, so the same 5 yields .#.# and
    // feeding one into the other mirrors the line.
    EXPECT_EQ(row->GetGemMask(), 5u);
    EXPECT_EQ(row->IndexOfField(*board->GetField(2, 0)), 2);
    EXPECT_EQ(row->IndexOfField(*board->GetField(2, 1)), -1);
    EXPECT_TRUE(std::isinf(row->GetSolverScore(true)));
    EXPECT_DOUBLE_EQ(row->GetSolverScore(false), 25.0 / (row->GetHint()->GetSlack() + 1));

    row->SetFromGemMask(5);
    EXPECT_EQ(boardtest::Picture(*board)[0], ".#.#");
    EXPECT_EQ(row->GetHint()->BuildHintText(), "1 1");

    // Only the last field, a blank one, is unmarked.
    board->GetField(3, 0)->SetState(TFieldState::Blank);
    boardtest::MarkBoard(*board, {"ege-", "----"});
    // The argument decides whether unmarked blank fields may be left: false asks for a mark on the
    // last field too, true accepts it as it is.
    EXPECT_FALSE(row->IsComplete(false));
    EXPECT_TRUE(row->IsComplete(true));
    EXPECT_TRUE(row->AllUnmarkedAreEmpty());
    EXPECT_FALSE(row->AllUnmarkedAreGems());
    EXPECT_TRUE(row->HasMarkedGem());
    // Field 1 is the last gem of the row, so breaking it leaves neither a marked gem nor a bit in
    // the mask.
    board->GetField(1, 0)->SetBroken(true);
    EXPECT_FALSE(row->HasMarkedGem());
    EXPECT_EQ(row->GetGemMask(), 0u);

    row->SetFieldsHighlighted(true);
    EXPECT_EQ(board->GetField(0, 0)->GetFlags() & kFlagGuidedLine, kFlagGuidedLine);
    row->SetFieldsHighlighted(false);
    EXPECT_EQ(board->GetField(0, 0)->GetFlags(), 0u);
}
