/*
 * Generates random boards and checks that they can be solved, mix gems with blanks, keep to their
 * theme's colours and can be repeated from their seeds. A board takes its size, settings and
 * shuffle seed before GenerateRandomPuzzle is called, and draws from the shared random table that
 * a TRandomizer fills, though that object is never handed to it. The result is then judged through
 * its fields, its statistics, a fresh TNonoSolver or its level text. Other tests cover settings
 * that are refused and the path of a single painted segment.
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
        std::set<TFieldState> palette;
    };
    using enum TFieldState;
    // Theme 42 expects the same colours as theme 0. The 2 x 1 board is the tightest case: it must
    // hold exactly one gem and one blank to pass the two blank counts below.
    const Case cases[] = {{10, 10, 0, {Red, Yellow, Orange}}, {5, 5, 1, {Brown, LightBlue}},
                          {15, 10, 3, {Blue, Purple, Pink}},  {2, 1, 5, {Brown, Orange}},
                          {20, 20, 7, {Blue, LightBlue}},     {1, 8, 9, {Red, DarkGreen}},
                          {12, 12, 42, {Red, Yellow, Orange}}};
    for (const Case& c : cases) {
        TBoard board;
        board.Resize(c.width, c.height);
        TSolverStatistics statistics;
        ASSERT_TRUE(board.GenerateRandomPuzzle(statistics, true, c.theme)) << c.width << " x " << c.height;
        const int32_t blanks = board.CountBlankFields();
        EXPECT_GT(blanks, 0);
        EXPECT_LT(blanks, board.GetCellCount());
        board.ForEachField([&c](const auto& field) {
            // The generator solves the board while making it, but must hand it over with no field
            // fixed.
            EXPECT_FALSE(field->IsFixed());
            if (field->GetState() != TFieldState::Blank) {
                EXPECT_TRUE(c.palette.count(field->GetState()) == 1) << FieldStateNumber(field->GetState());
            }
        });
        // The palette is compared whole, since the fields need not use all of it: the one gem of
        // the 2 x 1 board shows one of two colours.
        EXPECT_EQ(std::set<TFieldState>(board.GetPalette().begin(), board.GetPalette().end()), c.palette);
        EXPECT_GT(statistics.LinesInspected, 0);
        TNonoSolver solver(&board);
        EXPECT_TRUE(solver.Solve({.noFrameTicks = true})) << c.width << " x " << c.height;
    }
}

TEST(BoardGeneratorTest, TheSameRandomSourcesGiveTheSameBoard)
{
    std::string first;
    for (int run = 0; run < 2; ++run) {
        // Built anew in each run, so that both start from the same table and position; the shuffle
        // seed is the second source and has to match as well.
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
    // Except for the first three rows, which change the size, each row keeps 10 x 10 and spoils
    // the settings. A 1 x 1 board cannot hold both a gem and a blank. An inversion of 1 does not
    // rescue fill rate 0, while 100 does at the end of this test.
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
    inverted.GetSettings().InversionProbability = 100;
    TSolverStatistics statistics;
    EXPECT_TRUE(inverted.GenerateRandomPuzzle(statistics, true, 0));
}

TEST(BoardGeneratorTest, SegmentsRunTowardTheCentre)
{
    GFX::TRandomizer randomizer(3);
    const std::vector<int32_t>& table = randomizer.GetItems();
    // Looks at coming draws without using them up, wrapping at the end of the table. The next draw
    // is peek(1), as the index moves on before the table is read.
    auto peek = [&](int ahead) { return table[std::size_t(randomizer.GetIndex() + ahead) % table.size()]; };
    for (int round = 0; round < 50; ++round) {
        TBoard board;
        board.Resize(9, 7);
        board.GetSettings().MinLineLength = 0;
        board.GetSettings().MaxLineLength = 4;
        // PlaceSegment has to draw column, row and length in this order. Lengths 0 to 4 make five
        // choices, hence the remainder by 5.
        int32_t x = peek(1) % 9;
        int32_t y = peek(2) % 7;
        const int32_t length = peek(3) % 5;
        // The centre of 9 x 7 is (4,3), and the axis with the greater distance wins, with ties
        // going to vertical. From (1,1) the distances are 3 across and 2 down, so the segment runs
        // right; from the centre itself it runs up.
        const bool vertical = std::abs(y - 3) >= std::abs(x - 4);
        const int32_t dx = vertical ? 0 : (x < 4 ? 1 : -1);
        const int32_t dy = vertical ? (y < 3 ? 1 : -1) : 0;
        // Starts at 10 to show that PlaceSegment adds to the count it is given and does not
        // overwrite it.
        int32_t placed = 10;
        board.PlaceSegment(TFieldState::White, placed);
        EXPECT_EQ(placed, 10 + length);
        std::set<std::pair<int32_t, int32_t>> painted;
        for (int32_t step = 0; step < length; ++step) {
            painted.insert({std::clamp(x, 0, 8), std::clamp(y, 0, 6)});
            x = std::clamp(x, 0, 8) + dx;
            y = std::clamp(y, 0, 6) + dy;
        }
        // Looks at all 63 fields, so paint outside the expected path fails as well as a gap in it.
        for (int32_t fx = 0; fx < 9; ++fx)
            for (int32_t fy = 0; fy < 7; ++fy)
                EXPECT_EQ(board.GetField(fx, fy)->GetState() == TFieldState::White, painted.count({fx, fy}) == 1)
                    << fx << ", " << fy;
    }
}

namespace {

// FNV-1a of the level text: a board and its settings in one number.
uint64_t Fingerprint(const TBoard& board)
{
    uint64_t hash = 1469598103934665603ull;
    // Read as unsigned char, so a byte above 127 is not sign-extended before the XOR. The product
    // wraps modulo 2^64, which is defined for unsigned numbers. The stored fingerprints hold just
    // for these constants and this level text format, so a change to either changes them all.
    for (const unsigned char c : BuildLevelText(board, false)) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

// The generator repairs its boards on a grid of its own now, but a seed of the shared random table
// and of the shuffle still makes the board, and the statistics, that the repair on the fields made
// (the figures were taken from it; bench/GeneratorBench compares the two over many seeds).
TEST(BoardGeneratorTest, ASeedMakesTheBoardItMadeBefore)
{
    struct Case
    {
        uint32_t width;
        uint32_t height;
        int32_t theme;
        uint32_t seed;
        int32_t inversion;
        int32_t fillRate;
        uint64_t fingerprint;
        int32_t linesInspected;
        int32_t assumptions;
    };
    // The 2 x 1 board can be followed by hand: its two columns and one row make the 3 lines
    // inspected, with no assumption needed.
    const Case cases[] = {
        {34, 34, 0, 3, 0, 70, 0x64c6551bc94aa9d2ull, 762, 27053979},
        {36, 36, 4, 11, 0, 70, 0x75d573d0ef9abc94ull, 941, 177792285},
        {40, 12, 7, 7, 40, 70, 0xd7b7db2359be922dull, 341, 16161778},
        {2, 1, 5, 5, 0, 70, 0x8f9d496c8e72168dull, 3, 0},
        {6, 6, 0, 2, 100, 0, 0x709da1b826ab053dull, 14, 43},
        {12, 12, 42, 9, 0, 70, 0x554c2ac1513ffa7dull, 61, 1669},
    };
    GFX::TRandomizer randomizer(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", seed " + std::to_string(c.seed));
        // Refilled for each case, so its figures depend on its own seed and not on the draws of
        // the cases before it.
        randomizer.Fill(c.seed);
        TBoard board;
        board.Resize(c.width, c.height);
        board.SetShuffleSeed(c.seed);
        board.GetSettings().InversionProbability = c.inversion;
        board.GetSettings().MinFillRate = c.fillRate;
        TSolverStatistics statistics;
        ASSERT_TRUE(board.GenerateRandomPuzzle(statistics, true, c.theme));
        EXPECT_EQ(Fingerprint(board), c.fingerprint);
        // The statistics are compared too, since a different way of solving could reach the same
        // board with other counts.
        EXPECT_EQ(statistics.LinesInspected, c.linesInspected);
        EXPECT_EQ(statistics.Assumptions, c.assumptions);
    }
}

// Boards above 32 x 32, as the growing and collapsing runs reach them: solved by lines alone
// (so their solution is unique) and with the share of gems of the generator's default settings,
// which makes 48 % to 58 % over hundreds of seeds per size.
TEST(BoardGeneratorTest, LargeBoardsSolveByLinesAndKeepTheirShareOfGems)
{
    GFX::TRandomizer randomizer(1);
    for (uint32_t side = 33; side <= 45; ++side) {
        for (uint32_t seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side) + ", seed " + std::to_string(seed));
            // Gives each board a seed of its own: 133 to 145 in the first round of seeds and 233
            // to 245 in the second.
            randomizer.Fill(seed * 100 + side);
            TBoard board;
            board.Resize(side, side);
            board.SetShuffleSeed(seed);
            TSolverStatistics statistics;
            ASSERT_TRUE(board.GenerateRandomPuzzle(statistics, true, int32_t(side % 10)));
            const double share = double(board.CountGems()) / double(board.GetCellCount());
            // The limits leave 6 points on either side of the measured 48 % to 58 %. For 33 x 33,
            // with 1089 fields, that allows 458 to 696 gems.
            EXPECT_GE(share, 0.42);
            EXPECT_LE(share, 0.64);
            board.ForEachField([](const auto& field) { EXPECT_FALSE(field->IsFixed()); });
            TNonoSolver solver(&board);
            EXPECT_TRUE(solver.Solve({.noFrameTicks = true}));
        }
    }
}
