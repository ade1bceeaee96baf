// The puzzle generator per board size, beside the generator it replaced, in one run:
//   game      - mean and worst time to make a board over many seeds (each seed fills the shared
//               random table and the shuffle afresh), with the mean share of gem fields;
//   reference - the former generator (bench/ReferenceGenerator.h) on the first of those seeds,
//               and how many of its boards and statistics the game's generator made alike.
// Boards above 32 x 32 are to be made in under 50 ms, mean and worst. A timed tool rather than
// Google Benchmark: the worst case matters as much as the mean.
//   GeneratorBench [seeds per size, default 200] [reference seeds per size, default 20]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/ReferenceGenerator.h"
#include "engine/foundation/Randomizer.h"
#include "game/model/Board.h"
#include "game/model/LevelText.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TRun
{
    double milliseconds = 0.0;
    double gemShare = 0.0;
    std::string text;
    NoNo::TSolverStatistics statistics;
};

struct TFigures
{
    double total = 0.0;
    double worst = 0.0;
    double gemShare = 0.0;
    double fewestGems = 1.0;
    double mostGems = 0.0;
    int runs = 0;

    void Add(const TRun& run)
    {
        total += run.milliseconds;
        worst = std::max(worst, run.milliseconds);
        gemShare += run.gemShare;
        fewestGems = std::min(fewestGems, run.gemShare);
        mostGems = std::max(mostGems, run.gemShare);
        ++runs;
    }
    double Mean() const { return runs > 0 ? total / runs : 0.0; }
    double MeanShare() const { return runs > 0 ? 100.0 * gemShare / runs : 0.0; }
    std::string ShareRange() const
    {
        char text[32];
        std::snprintf(text, sizeof text, "%4.1f %2.0f-%2.0f", MeanShare(), 100.0 * fewestGems, 100.0 * mostGems);
        return runs > 0 ? text : "   -      ";
    }
};

TRun Generate(GFX::TRandomizer& randomizer, uint32_t side, uint32_t seed, bool reference)
{
    randomizer.Fill(seed);
    NoNo::TBoard board;
    board.Resize(side, side);
    board.SetShuffleSeed(seed);
    const auto theme = int32_t(seed % 10);
    TRun run;
    const auto start = Clock::now();
    const bool made = reference ? benchref::GenerateOnFields(board, run.statistics, theme, seed)
                                : board.GenerateRandomPuzzle(run.statistics, true, theme);
    run.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!made)
        std::printf("  no board of %u x %u from seed %u\n", side, side, seed);
    run.gemShare = double(board.CountGems()) / double(board.GetCellCount());
    run.text = NoNo::BuildLevelText(board, false);
    return run;
}

std::string Load()
{
    std::ifstream file("/proc/loadavg");
    std::string load;
    std::getline(file, load);
    return load;
}

} // namespace

int main(int argc, char** argv)
{
    const auto seeds = uint32_t(argc > 1 ? std::max(1, std::atoi(argv[1])) : 200);
    const auto referenceSeeds = std::min(seeds, uint32_t(argc > 2 ? std::max(0, std::atoi(argv[2])) : 20));
    GFX::TRandomizer randomizer(1);
    std::printf("load average at start: %s\n", Load().c_str());
    std::printf("size    | game: seeds   mean ms  worst ms  gems %% (range) | reference: seeds   mean ms  worst ms"
                "  gems %% (range) | mean x  alike\n");
    for (const uint32_t side : {10u, 20u, 25u, 32u, 33u, 36u, 40u, 42u, 45u}) {
        TFigures game;
        TFigures reference;
        uint32_t alike = 0;
        for (uint32_t seed = 1; seed <= seeds; ++seed) {
            const TRun run = Generate(randomizer, side, seed, false);
            game.Add(run);
            if (seed > referenceSeeds)
                continue;
            const TRun former = Generate(randomizer, side, seed, true);
            reference.Add(former);
            const bool sameStatistics = former.statistics.LinesInspected == run.statistics.LinesInspected &&
                                        former.statistics.Assumptions == run.statistics.Assumptions;
            alike += former.text == run.text && sameStatistics ? 1 : 0;
        }
        std::printf("%2u x %2u | %11u %9.2f %9.2f %15s | %16u %9.2f %9.2f %15s | %6.1f %3u/%u%s\n", side, side,
                    game.runs, game.Mean(), game.worst, game.ShareRange().c_str(), reference.runs, reference.Mean(),
                    reference.worst, reference.ShareRange().c_str(),
                    game.Mean() > 0 ? reference.Mean() / game.Mean() : 0.0, alike, referenceSeeds,
                    side > 32 && game.worst >= 50.0 ? "  [over 50 ms]" : "");
        std::fflush(stdout);
    }
    std::printf("load average at end: %s\n", Load().c_str());
    return 0;
}
