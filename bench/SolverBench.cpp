// The line solver and the puzzle generator, timed side by side in one run:
//   worst line   - one inspection of the costliest line (32 cells, 9 single-cell blocks, nothing
//                  known), target under 1 ms;
//   solve 32x32  - a full solve of each 32 x 32 quest level (generated 32 x 32 puzzles when the
//                  built level set is missing);
//   210 levels   - every quest level checked in one run (generated stand-ins growing from 5 x 5 to
//                  32 x 32 when the level set is missing), target under 1 s in total;
//   generator    - mean and worst time to generate a puzzle per size, 10 x 10 to 45 x 45 (GeneratorBench
//                  has it over many seeds, beside the former generator).
// A timed tool rather than Google Benchmark: the generator's worst case matters as much as its mean.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Randomizer.h"
#include "game/model/Board.h"
#include "game/model/LevelLoadError.h"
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

// The quest levels as the build wrote them; empty when they are not there.
std::vector<std::unique_ptr<NoNo::TBoard>> QuestLevels()
{
    std::vector<std::unique_ptr<NoNo::TBoard>> boards;
    for (int i = 1; i <= 210; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "level%03d.lv", i);
        auto board = std::make_unique<NoNo::TBoard>();
        try {
            board->LoadLevelText(std::string(MARROWDALE_LEVELS_DIR) + name, false);
        } catch (const NoNo::TLevelLoadError&) {
            return {};
        }
        boards.push_back(std::move(board));
    }
    return boards;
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
            board.GetField(x, 0)->SetState(NoNo::TFieldState::Red);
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

    std::vector<std::unique_ptr<NoNo::TBoard>> quest = QuestLevels();
    const char* source = quest.empty() ? "generated stand-ins" : "quest levels";

    // Full solves of 32 x 32 puzzles.
    {
        std::vector<std::unique_ptr<NoNo::TBoard>> boards;
        for (auto& level : QuestLevels())
            if (level->GetWidth() == 32 && level->GetHeight() == 32)
                boards.push_back(std::move(level));
        const bool standIns = boards.empty();
        for (int i = 0; standIns && i < 10; ++i)
            boards.push_back(Generated(32, 32, i));
        double worst = 0.0;
        double total = 0.0;
        for (auto& board : boards) {
            NoNo::TNonoSolver solver(board.get());
            const auto start = Clock::now();
            solver.Solve({.noFrameTicks = true});
            const double ms = MillisecondsSince(start);
            worst = std::max(worst, ms);
            total += ms;
        }
        std::printf("solve 32 x 32 (%zu %s): mean %.3f ms, worst %.3f ms\n", boards.size(), source,
                    total / double(boards.size()), worst);
    }

    // 210 puzzles from 5 x 5 to 32 x 32.
    {
        std::vector<std::unique_ptr<NoNo::TBoard>> boards = std::move(quest);
        const bool standIns = boards.empty();
        for (int i = 0; standIns && i < 210; ++i) {
            const auto side = uint32_t(5 + (27 * i) / 209);
            boards.push_back(Generated(side, side, i % 10));
        }
        const auto start = Clock::now();
        int solved = 0;
        for (auto& board : boards) {
            NoNo::TNonoSolver solver(board.get());
            solved += solver.Solve({.noFrameTicks = true}) ? 1 : 0;
        }
        std::printf("%zu %s solved: %.1f ms in total, %d solved  [target < 1000 ms]\n", boards.size(), source,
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
