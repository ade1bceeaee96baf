#include "game/model/BoardGeneratorGrid.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/model/Board.h"
#include "game/model/NonoSolver.h"
#include "tests/game/model/BoardPictures.h"

using namespace NoNo;

// The generator's grid decides exactly the fields the board's own solver decides, on boards whose
// lines take the word of bits (up to 63 fields) and the longer ones, from empty to full. The
// generator's boards are the same as a repair on the fields would make only while this holds.
TEST(BoardGeneratorGridTest, DecidesWhatTheBoardsSolverDecides)
{
    struct Case
    {
        int width;
        int height;
        int densityPercent;
    };
    const Case cases[] = {{1, 1, 50},   {2, 1, 100},  {5, 5, 0},    {5, 5, 50},   {10, 10, 30}, {15, 8, 55},
                          {20, 20, 70}, {33, 33, 55}, {45, 45, 45}, {63, 9, 60},  {64, 6, 50},  {70, 12, 40},
                          {9, 90, 65},  {128, 3, 50}, {40, 40, 85}, {45, 45, 20}, {30, 30, 95}};
    std::mt19937 random(48);
    int unsolved = 0;
    for (const Case& c : cases) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                         std::to_string(c.densityPercent) + " %, round " + std::to_string(round));
            std::vector<std::string> rows(std::size_t(c.height), std::string(std::size_t(c.width), '.'));
            for (auto& row : rows)
                for (char& cell : row)
                    cell = int(random() % 100) < c.densityPercent ? '#' : '.';
            auto board = boardtest::MakeBoard(rows);
            TBoardGeneratorGrid grid(c.width, c.height);
            std::size_t field = 0;
            std::vector<std::size_t> expected;
            board->ForEachField([&](const std::shared_ptr<TBoardField>& each) { grid.SetGem(field++, each->IsGem()); });

            TNonoSolver solver(board.get());
            const bool solved = solver.Solve({.noFrameTicks = true});
            field = 0;
            board->ForEachField([&](const std::shared_ptr<TBoardField>& each) {
                if (each->CanBeEmpty() == each->CanBeGem())
                    expected.push_back(field);
                ++field;
            });
            std::vector<std::size_t> undecided;
            EXPECT_EQ(grid.Solve(undecided), solved);
            EXPECT_EQ(undecided, expected);
            unsolved += solved ? 0 : 1;
        }
    }
    // The table has to reach boards that need a guess, or it would show nothing about them.
    EXPECT_GT(unsolved, 10);
}
