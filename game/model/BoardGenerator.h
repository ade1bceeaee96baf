#pragma once

#include <cstdint>

#include "game/model/FieldState.h"
#include "game/model/NonoSolver.h"

namespace NoNo {

class TBoard;

// Makes random puzzles on a board of a given size from its settings (segment lengths, fill rate,
// inversion): straight segments of the theme's gem colours, then random changes of undecided fields
// until the line solver solves the board. Stands beside the board for one call; the board keeps the
// shuffle's seed.
class TBoardGenerator
{
public:
    TBoardGenerator(TBoard& board, uint32_t shuffleSeed);

    // As TBoard::GenerateRandomPuzzle.
    bool GenerateRandomPuzzle(TSolverStatistics& statistics, bool noFrameTicks, int32_t theme);
    // Paints one random segment from a random field toward the centre; placed counts its steps.
    void PlaceSegment(TFieldState state, int32_t& placed);

private:
    TBoard& m_board;
    uint32_t m_shuffleSeed;
};

} // namespace NoNo
