// The level tool's own line check (the stand-in until the game's solver checks the set): it never
// decides a field wrongly, it finds what line-by-line reasoning finds, and the adjustment makes a
// picture solvable by changing few fields.

#include <random>

#include <gtest/gtest.h>

#include "tools/levelart/LineCheck.h"

namespace {

using namespace LevelArt;

// Turns text rows into a board, with '#' as a gem of colour 3 and anything else as an empty field.
// The first row sets the width, so there must be at least one row and no later row may be shorter.
// AdjustmentMakesAPictureSolvableWithFewChanges relies on 3 being the only colour placed here.
LevelBoard BoardFromRows(const std::vector<std::string>& rows)
{
    LevelBoard board(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x)
            board.SetState(x, y, rows[y][x] == '#' ? 3 : kEmptyState);
    return board;
}

// Hints of the rows from top to bottom, then of the columns from left to right. With this fixed
// order, two boards of the same size have equal lists exactly when every line's hint agrees.
std::vector<std::vector<int>> AllHints(const LevelBoard& board)
{
    std::vector<std::vector<int>> hints;
    for (int y = 0; y < board.Height(); ++y) {
        std::vector<bool> line;
        for (int x = 0; x < board.Width(); ++x)
            line.push_back(board.IsGem(x, y));
        hints.push_back(LineHint(line));
    }
    for (int x = 0; x < board.Width(); ++x) {
        std::vector<bool> line;
        for (int y = 0; y < board.Height(); ++y)
            line.push_back(board.IsGem(x, y));
        hints.push_back(LineHint(line));
    }
    return hints;
}

TEST(LineCheckTest, HintsAreTheRunsOfGems)
{
    // A line without gems gives an empty list, not a single 0, whether it has no fields or only
    // empty ones.
    EXPECT_EQ(LineHint({}), std::vector<int>{});
    EXPECT_EQ(LineHint({false, false}), std::vector<int>{});
    EXPECT_EQ(LineHint({true, true, false, true}), (std::vector<int>{2, 1}));
    EXPECT_EQ(LineHint({false, true, true, true}), (std::vector<int>{3}));
}

TEST(LineCheckTest, KnownBoards)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        bool solved;
    };
    // The unsolved cases have one gem in each row and column, so every hint is 1. The diagonal
    // pair shares its hints with its mirror image, and no line alone can choose between them.
    const Case cases[] = {
        {"cross", {"..#..", "..#..", "#####", "..#..", "..#.."}, true},
        {"empty board", {"...", "..."}, true},
        {"full board", {"##", "##"}, true},
        {"two ways to place a diagonal pair", {"#.", ".#"}, false},
        {"ring of a 3x3", {"###", "#.#", "###"}, true},
        {"scattered singles", {"#...", "..#.", ".#..", "...#"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckLineSolvable(BoardFromRows(c.rows)).Solved(), c.solved) << c.what;
}

// Against every board with the same hints (boards up to 4 x 4): what the check decides holds for
// every solution, and a solved board has exactly one solution.
TEST(LineCheckTest, DecisionsHoldForEverySolution)
{
    // The fixed seed repeats the same 300 boards on each run, so a reported trial number can be
    // replayed.
    std::mt19937 random(99);
    for (int trial = 0; trial < 300; ++trial) {
        const int w = 1 + int(random() % 4), h = 1 + int(random() % 4);
        LevelBoard board(w, h);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                board.SetState(x, y, random() % 2 ? 3 : kEmptyState);
        const LineCheckResult result = CheckLineSolvable(board);
        const auto hints = AllHints(board);
        int solutions = 0;
        // Each bit pattern is one board, at most 2^16 of them for 4 x 4. The drawn board is among
        // them, so at least one solution is always found.
        for (unsigned bits = 0; bits < (1u << (w * h)); ++bits) {
            LevelBoard other(w, h);
            // Fields are numbered column by column, the order in which knowledge is read below:
            // with h = 3, field 4 is x = 1, y = 1.
            for (int i = 0; i < w * h; ++i)
                other.SetState(i / h, i % h, (bits >> i) & 1 ? 3 : kEmptyState);
            if (AllHints(other) != hints)
                continue;
            ++solutions;
            for (int i = 0; i < w * h; ++i) {
                // A negative entry is a field left undecided, which claims nothing and is skipped.
                if (result.knowledge[i] >= 0) {
                    ASSERT_EQ(result.knowledge[i], other.IsGem(i / h, i % h) ? 1 : 0) << "trial " << trial;
                }
            }
        }
        // Only this direction is tested: a board may have a single solution that line-by-line
        // reasoning cannot reach.
        if (result.Solved()) {
            EXPECT_EQ(solutions, 1) << "trial " << trial;
        }
    }
}

TEST(LineCheckTest, AdjustmentMakesAPictureSolvableWithFewChanges)
{
    // Each line's hint is 1 1 1 1, which takes 7 of its 8 fields. That one spare field lets every
    // gem shift, so no line decides anything at the start.
    LevelBoard board = BoardFromRows({
        "#.#.#.#.",
        ".#.#.#.#",
        "#.#.#.#.",
        ".#.#.#.#",
        "#.#.#.#.",
        ".#.#.#.#",
        "#.#.#.#.",
        ".#.#.#.#",
    });
    ASSERT_FALSE(CheckLineSolvable(board).Solved());
    // The adjustment works on the board in place, so the comparison needs a copy taken first.
    const LevelBoard before = board;
    const AdjustResult result = AdjustUntilSolvable(board, 20);
    EXPECT_TRUE(result.solved);
    EXPECT_TRUE(CheckLineSolvable(board).Solved());
    // Counts fields that differ between start and end, so a field flipped there and back but
    // counted in flips would show up as a mismatch.
    int changed = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            changed += board.IsGem(x, y) != before.IsGem(x, y) ? 1 : 0;
    EXPECT_EQ(changed, result.flips);
    EXPECT_LE(result.flips, 20);

    // A new gem takes a colour from its neighbours; nothing is invented.
    for (int state : board.States())
        EXPECT_TRUE(state == kEmptyState || state == 3);
}

// Both runs start from equal copies, about two thirds gems. Only the equality of the results is
// checked, not whether they were solved.
TEST(LineCheckTest, AdjustmentIsDeterministic)
{
    std::mt19937 random(7);
    LevelBoard board(12, 12);
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            board.SetState(x, y, random() % 3 ? 1 : kEmptyState);
    LevelBoard a = board, b = board;
    AdjustUntilSolvable(a, 40);
    AdjustUntilSolvable(b, 40);
    EXPECT_EQ(a, b);
}

} // namespace
