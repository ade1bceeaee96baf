// The line solver and the puzzle generator, timed side by side in one run:
//   worst line   - one inspection of the costliest line (32 cells, 9 single-cell blocks, nothing
//                  known), target under 1 ms;
//   solve 32x32  - a full solve of generated 32 x 32 puzzles (the quest levels' largest size);
//   210 boards   - a solve of 210 generated puzzles growing from 5 x 5 to 32 x 32, as many as the
//                  quest has levels, target under 1 s in total;
//   generator    - mean and worst time to generate a puzzle per size, 10 x 10 to 45 x 45.
// A timed tool rather than Google Benchmark: the generator's worst case matters as much as its mean.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Randomizer.h"
#include "game/model/Board.h"
#include "game/model/NonoSolver.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::unique_ptr<NoNo::TBoard> Generated(uint32_t width, uint32_t height, int32_t theme)
{
    auto board = std::make_unique<NoNo::TBoard>();
    board->Resize(width, height);
    NoNo::TSolverStatistics statistics;
    board->GenerateRandomPuzzle(statistics, true, theme);
    return board;
}

} // namespace

int main()
{
    GFX::TRandomizer randomizer(2026);

    // The worst single line.
    {
        NoNo::TBoard board;
        board.Resize(32, 1);
        for (int32_t x = 0; x < 17; x += 2)
            board.GetField(x, 0)->SetState(1);
        board.RefreshAllLines();
        double best = 1e9;
        double total = 0.0;
        int32_t trials = 0;
        constexpr int kRuns = 200;
        for (int run = 0; run < kRuns; ++run) {
            board.ForEachField([](const auto& field) {
                field->SetSolverMarkByte(0, 0);
                field->SetSolverMarkByte(0, 1);
                field->SetSolverMarkByte(0, 2);
            });
            NoNo::TNonoSolver solver(&board);
            const auto start = Clock::now();
            solver.InspectLine(*board.GetLine(0, true));
            const double ms = MillisecondsSince(start);
            best = std::min(best, ms);
            total += ms;
            trials = solver.GetAssumptions();
        }
        std::printf("worst line (32 cells, 9 single blocks): best %.4f ms, mean %.4f ms, %d trials counted"
                    "  [target < 1 ms]\n",
                    best, total / kRuns, trials);
    }

    // Full solves of 32 x 32 puzzles.
    {
        std::vector<std::unique_ptr<NoNo::TBoard>> boards;
        for (int i = 0; i < 10; ++i)
            boards.push_back(Generated(32, 32, i));
        double worst = 0.0;
        double total = 0.0;
        for (auto& board : boards) {
            NoNo::TNonoSolver solver(board.get());
            const auto start = Clock::now();
            solver.Solve(true, false, false, false);
            const double ms = MillisecondsSince(start);
            worst = std::max(worst, ms);
            total += ms;
        }
        std::printf("solve 32 x 32 (10 generated puzzles): mean %.3f ms, worst %.3f ms\n", total / 10, worst);
    }

    // 210 puzzles from 5 x 5 to 32 x 32.
    {
        std::vector<std::unique_ptr<NoNo::TBoard>> boards;
        for (int i = 0; i < 210; ++i) {
            const auto side = uint32_t(5 + (27 * i) / 209);
            boards.push_back(Generated(side, side, i % 10));
        }
        const auto start = Clock::now();
        int solved = 0;
        for (auto& board : boards) {
            NoNo::TNonoSolver solver(board.get());
            solved += solver.Solve(true, false, false, false) ? 1 : 0;
        }
        std::printf("210 boards 5 x 5 ... 32 x 32 solved: %.1f ms in total, %d solved  [target < 1000 ms]\n",
                    MillisecondsSince(start), solved);
    }

    // The generator per size.
    std::printf("generator, per puzzle:\n");
    for (const uint32_t side : {10u, 15u, 20u, 25u, 32u, 40u, 45u}) {
        const int runs = side <= 25 ? 20 : 8;
        double worst = 0.0;
        double total = 0.0;
        for (int run = 0; run < runs; ++run) {
            const auto start = Clock::now();
            Generated(side, side, run % 10);
            const double ms = MillisecondsSince(start);
            worst = std::max(worst, ms);
            total += ms;
        }
        std::printf("  %2u x %2u: mean %8.2f ms, worst %8.2f ms (%d runs)\n", side, side, total / runs, worst, runs);
    }
    return 0;
}
