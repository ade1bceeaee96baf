/*
 * Solves random boards twice, once with a solver that has its own placement memo and once with a
 * memo shared by all boards, and expects equal results. SolveWith copies the outcome out of solver
 * and board into a TSolveResult, so the second solve cannot change the first result.
 */
#include "game/model/NonoSolver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/model/Board.h"
#include "game/model/PlacementMemo.h"
#include "tests/game/model/BoardPictures.h"

using namespace NoNo;

namespace {

struct TSolveResult
{
    bool solved = false;
    int32_t assumptions = 0;
    // One entry per field in the board's visiting order, so equal vectors mean the same knowledge
    // at the same places.
    std::vector<int32_t> knowledge;
};

TSolveResult SolveWith(TBoard& board, TPlacementMemo* lent)
{
    TNonoSolver solver(&board, lent);
    TSolveResult result;
    result.solved = solver.Solve({.noFrameTicks = true});
    result.assumptions = solver.GetAssumptions();
    board.ForEachField([&result](const std::shared_ptr<TBoardField>& field) {
        // The state of an undecided field says nothing certain, so -2 replaces it; two solves then
        // differ only in what they fixed.
        result.knowledge.push_back(field->IsFixed() ? field->GetSolverState() : -2);
    });
    return result;
}

} // namespace

// One memo lent to solver after solver, over boards of other sizes, gives each the same knowledge
// and the same trial count as a solver with a memo of its own.
TEST(LentPlacementMemoTest, ASharedMemoSolvesLikeAnOwnOne)
{
    struct Case
    {
        int width;
        int height;
        int densityPercent;
    };
    // Sizes go up and down and 32 x 32 comes twice with different densities, so entries left by
    // longer lines or other hints would show up as wrong knowledge.
    const Case cases[] = {{5, 5, 50}, {32, 32, 35}, {12, 20, 60}, {40, 8, 20}, {32, 32, 70}};
    // The fixed seed gives the same boards on each run.
    std::mt19937 random(17);
    TPlacementMemo shared;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::vector<std::string> rows(std::size_t(c.height), std::string(std::size_t(c.width), '.'));
        for (auto& row : rows)
            for (char& cell : row)
                cell = int(random() % 100) < c.densityPercent ? '#' : '.';
        auto board = boardtest::MakeBoard(rows);
        const TSolveResult own = SolveWith(*board, nullptr);
        const TSolveResult lent = SolveWith(*board, &shared);
        EXPECT_EQ(lent.solved, own.solved);
        EXPECT_EQ(lent.assumptions, own.assumptions);
        EXPECT_EQ(lent.knowledge, own.knowledge);
    }
}
