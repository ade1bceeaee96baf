/*
 * Fills boards through the random puzzle generator and compares what it returns, and what it
 * leaves on the board, with values worked out in the tests. Every test first makes a
 * GFX::TRandomizer with a fixed seed and never passes it to the board, yet relies on the board
 * drawing its numbers from it. A board is then sized, given its settings and filled, in that
 * order. The last test goes below whole puzzles and predicts a single segment from the numbers
 * about to be drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/Randomizer.h"
#include "game/model/Board.h"
#include "game/model/LevelText.h"
#include "game/model/NonoSolver.h"

using namespace NoNo;

TEST(BoardGeneratorTest, AcceptedBoardsAreSolvableMixedAndInTheThemesColours)
{
    GFX::TRandomizer randomizer(11);
    struct Case
    {
        uint32_t width;
        uint32_t height;
        int32_t theme;
        // The filled states the theme may use; the blank state is left out.
        std::set<TFieldState> palette;
    };
    // Theme 42 expects the same colours as theme 0. The 2 x 1 board is the tightest: it needs a
    // blank and a filled field, so exactly one of each.
    const Case cases[] = {{10, 10, 0, {1, 3, 2}}, {5, 5, 1, {12, 9}}, {15, 10, 3, {4, 10, 11}}, {2, 1, 5, {12, 2}},
                          {20, 20, 7, {4, 9}},    {1, 8, 9, {1, 13}}, {12, 12, 42, {1, 3, 2}}};
    for (const Case& c : cases) {
        TBoard board;
        board.Resize(c.width, c.height);
        TSolverStatistics statistics;
        ASSERT_TRUE(board.GenerateRandomPuzzle(statistics, true, c.theme)) << c.width << " x " << c.height;
        const int32_t blanks = board.CountBlankFields();
        EXPECT_GT(blanks, 0);
        EXPECT_LT(blanks, board.GetCellCount());
        board.ForEachField([&c](const auto& field) {
            EXPECT_FALSE(field->IsFixed());
            if (field->GetState() != kBlankState) {
                // Checked one way only, since a small board cannot show every colour: 2 x 1 has
                // one filled field but two colours in its palette.
                EXPECT_TRUE(c.palette.count(field->GetState()) == 1) << field->GetState();
            }
        });
        EXPECT_EQ(std::set<TFieldState>(board.GetPalette().begin(), board.GetPalette().end()), c.palette);
        EXPECT_GT(statistics.LinesInspected, 0);
        // A separate solver works on the finished board, so the result does not rest on the
        // generator's own word.
        TNonoSolver solver(&board);
        EXPECT_TRUE(solver.Solve({.noFrameTicks = true})) << c.width << " x " << c.height;
    }
}

TEST(BoardGeneratorTest, TheSameRandomSourcesGiveTheSameBoard)
{
    std::string first;
    for (int run = 0; run < 2; ++run) {
        // Made anew in each run, so that both start at the same place in the number sequence; the
        // shuffle seed below has to be repeated for the same reason.
        GFX::TRandomizer randomizer(5);
        TBoard board;
        board.Resize(14, 9);
        board.SetShuffleSeed(99);
        board.GetSettings().InversionProbability = 40;
        TSolverStatistics statistics;
        ASSERT_TRUE(board.GenerateRandomPuzzle(statistics, true, 4));
        const std::string text = BuildLevelText(board, false);
        if (run == 0)
            first = text;
        else
            EXPECT_EQ(text, first);
    }
}

TEST(BoardGeneratorTest, SettingsThatCannotWorkAreRefused)
{
    GFX::TRandomizer randomizer(1);
    struct Case
    {
        const char* what;
        uint32_t width;
        uint32_t height;
        int32_t fillRate;
        int32_t inversion;
        int32_t minLength;
        int32_t maxLength;
    };
    // A single field cannot be both blank and filled, which rules out 1 x 1. The other rows each
    // spoil the size or a setting.
    const Case cases[] = {
        {"1 x 1", 1, 1, 70, 0, 3, 5},
        {"no fields", 0, 0, 70, 0, 3, 5},
        {"too wide", 129, 2, 70, 0, 3, 5},
        {"fill rate 0", 10, 10, 0, 0, 3, 5},
        {"fill rate 0, inversion 1", 10, 10, 0, 1, 3, 5},
        {"line length 0", 10, 10, 70, 0, 0, 0},
        {"maximum below minimum", 10, 10, 70, 0, 5, 3},
        {"negative minimum", 10, 10, 70, 0, -1, 3},
    };
    for (const Case& c : cases) {
        TBoard board;
        board.Resize(c.width, c.height);
        board.GetSettings().MinFillRate = c.fillRate;
        board.GetSettings().InversionProbability = c.inversion;
        board.GetSettings().MinLineLength = c.minLength;
        board.GetSettings().MaxLineLength = c.maxLength;
        TSolverStatistics statistics;
        EXPECT_FALSE(board.GenerateRandomPuzzle(statistics, true, 0)) << c.what;
    }
    // Fill rate 0 with certain inversion still makes boards.
    TBoard inverted;
    inverted.Resize(6, 6);
    inverted.GetSettings().MinFillRate = 0;
    // The same zero fill rate is refused above with inversion at 0 or 1, so the two settings have
    // to be judged together.
    inverted.GetSettings().InversionProbability = 100;
    TSolverStatistics statistics;
    EXPECT_TRUE(inverted.GenerateRandomPuzzle(statistics, true, 0));
}

TEST(BoardGeneratorTest, SegmentsRunTowardTheCentre)
{
    GFX::TRandomizer randomizer(3);
    const std::vector<int32_t>& table = randomizer.GetItems();
    // Reads numbers ahead without using them up, wrapping at the table's end. It must be called
    // before PlaceSegment, which moves the index on.
    auto peek = [&](int ahead) { return table[std::size_t(randomizer.GetIndex() + ahead) % table.size()]; };
    for (int round = 0; round < 50; ++round) {
        TBoard board;
        board.Resize(9, 7);
        board.GetSettings().MinLineLength = 0;
        board.GetSettings().MaxLineLength = 4;
        int32_t x = peek(1) % 9;
        int32_t y = peek(2) % 7;
        const int32_t length = peek(3) % 5;
        // The centre is (4, 3), and a tie goes vertical. From (2, 1) both distances are 2, so the
        // segment runs down: (2, 1), (2, 2) and so on.
        const bool vertical = std::abs(y - 3) >= std::abs(x - 4);
        const int32_t dx = vertical ? 0 : (x < 4 ? 1 : -1);
        const int32_t dy = vertical ? (y < 3 ? 1 : -1) : 0;
        // Starting at 10 shows that the length is added to the count, not stored in it: length 3
        // gives 13.
        int32_t placed = 10;
        board.PlaceSegment(5, placed);
        EXPECT_EQ(placed, 10 + length);
        std::set<std::pair<int32_t, int32_t>> painted;
        for (int32_t step = 0; step < length; ++step) {
            painted.insert({std::clamp(x, 0, 8), std::clamp(y, 0, 6)});
            x = std::clamp(x, 0, 8) + dx;
            y = std::clamp(y, 0, 6) + dy;
        }
        // Every field is compared, so a stray one fails too, and length 0 must leave no field at
        // 5.
        for (int32_t fx = 0; fx < 9; ++fx)
            for (int32_t fy = 0; fy < 7; ++fy)
                EXPECT_EQ(board.GetField(fx, fy)->GetState() == 5, painted.count({fx, fy}) == 1) << fx << ", " << fy;
    }
}
