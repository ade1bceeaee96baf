#include "game/model/NonoSolver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/model/Board.h"
#include "tests/game/model/BoardPictures.h"

using namespace NoNo;

namespace {

std::vector<std::string> RandomPicture(std::mt19937& random, int width, int height, int densityPercent)
{
    std::vector<std::string> rows(std::size_t(height), std::string(std::size_t(width), '.'));
    for (auto& row : rows)
        for (char& cell : row)
            cell = int(random() % 100) < densityPercent ? '#' : '.';
    return rows;
}

// Every field's three solver bytes, in field order.
std::vector<int> Knowledge(const TBoard& board)
{
    std::vector<int> bytes;
    board.ForEachField([&bytes](const std::shared_ptr<TBoardField>& field) {
        bytes.push_back((field->CanBeEmpty() ? 1 : 0) | (field->CanBeGem() ? 2 : 0) | (field->IsFixed() ? 4 : 0));
    });
    return bytes;
}

} // namespace

// A solver that takes lines from the bits and works out their trials (the generator's) leaves
// the same knowledge, the same trial count and the same number of inspected lines as the walk
// through the placements, on boards of every density, with and without the weighed score and
// seeded from marks, lines longer than a word included.
TEST(NonoSolverTableTest, ASolverOverTheTableSolvesLikeTheWalk)
{
    struct Case
    {
        int width;
        int height;
        int densityPercent;
        TSolveOptions options;
    };
    const Case cases[] = {
        {5, 5, 50, {}},
        {12, 20, 60, {}},
        {32, 32, 35, {}},
        {32, 32, 70, {.weighFixedCells = true}},
        {40, 8, 20, {}},
        {45, 45, 55, {}},
        {70, 6, 50, {}},
        {20, 20, 55, {.seedFromMarks = true}},
        {25, 25, 60, {.seedFromMarks = true, .weighFixedCells = true}},
    };
    std::mt19937 random(4848);
    for (const Case& c : cases) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                         std::to_string(c.densityPercent) + " %, round " + std::to_string(round));
            const std::vector<std::string> picture = RandomPicture(random, c.width, c.height, c.densityPercent);
            std::vector<std::string> marks(std::size_t(c.height), std::string(std::size_t(c.width), '-'));
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    if (random() % 100 < 15)
                        marks[std::size_t(y)][std::size_t(x)] =
                            picture[std::size_t(y)][std::size_t(x)] == '#' ? 'g' : 'e';
            auto walked = boardtest::MakeBoard(picture);
            auto tabled = boardtest::MakeBoard(picture);
            if (c.options.seedFromMarks) {
                boardtest::MarkBoard(*walked, marks);
                boardtest::MarkBoard(*tabled, marks);
            }
            TNonoSolver walk(walked.get());
            TNonoSolver table(tabled.get());
            table.SearchWithPositionTable();
            EXPECT_EQ(table.Solve(c.options), walk.Solve(c.options));
            EXPECT_EQ(table.GetAssumptions(), walk.GetAssumptions());
            EXPECT_EQ(table.GetLinesInspected(), walk.GetLinesInspected());
            EXPECT_EQ(Knowledge(*tabled), Knowledge(*walked));
        }
    }
}

// One line with some of its fields fixed to their content: the bytes and the trials of a single
// inspection agree, for sparse and dense lines, short and up to the longest a word holds.
TEST(NonoSolverTableTest, ALineInspectedOverTheTableCountsTheWalksTrials)
{
    struct Case
    {
        int cells;
        int densityPercent;
        int fixedPercent;
    };
    const Case cases[] = {{1, 50, 0},   {7, 40, 30},  {17, 50, 0}, {32, 30, 10}, {32, 60, 40},
                          {45, 55, 20}, {63, 50, 25}, {63, 20, 5}, {63, 80, 50}, {20, 100, 0}};
    std::mt19937 random(9);
    for (const Case& c : cases) {
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(std::to_string(c.cells) + " cells, round " + std::to_string(round));
            const std::vector<std::string> picture = RandomPicture(random, c.cells, 1, c.densityPercent);
            std::vector<bool> fixed(std::size_t(c.cells));
            for (auto&& each : fixed)
                each = int(random() % 100) < c.fixedPercent;
            int64_t trials[2] = {};
            std::vector<int> knowledge[2];
            for (int kind = 0; kind < 2; ++kind) {
                auto board = boardtest::MakeBoard(picture);
                for (int x = 0; x < c.cells; ++x) {
                    if (!fixed[std::size_t(x)])
                        continue;
                    const auto& field = board->GetField(x, 0);
                    field->SetSolverState(field->IsGem() ? 1 : 0);
                    field->SetFixed(1);
                }
                TNonoSolver solver(board.get());
                if (kind == 1)
                    solver.SearchWithPositionTable();
                solver.InspectLine(*board->GetRowLines().front());
                trials[kind] = solver.GetAssumptions();
                knowledge[kind] = Knowledge(*board);
            }
            EXPECT_EQ(trials[1], trials[0]);
            EXPECT_EQ(knowledge[1], knowledge[0]);
        }
    }
}
