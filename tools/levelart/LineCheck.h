#pragma once

// A quick line-by-line check that guides the picture adjustment: can the board be solved one line at a
// time, from the hints alone, and which change of one field leaves the fewest fields undecided. The
// build's final word on every level is the game's own solver (data/levels/CMakeLists.txt).

#include <cstdint>
#include <vector>

#include "tools/levelart/LevelBoard.h"

namespace LevelArt {

// What the line solver knows of each field, column by column: -1 undecided, 0 empty, 1 gem.
using Knowledge = std::vector<std::int8_t>;

struct LineCheckResult
{
    Knowledge knowledge;
    int undecided = 0;
    int passes = 0; // sweeps over all lines until nothing changed
    int decidedByFirstPass = 0;
    bool Solved() const { return undecided == 0; }
};

// The hint of one line: the lengths of its runs of gems.
std::vector<int> LineHint(const std::vector<bool>& gems);

// Solves the board's hints line by line (every arrangement of each line's blocks that fits what is
// known, until no line teaches anything new).
LineCheckResult CheckLineSolvable(const LevelBoard& board);

struct AdjustResult
{
    int flips = 0;
    bool solved = false;
};

// Changes fields, one at a time, each time the one that leaves the fewest undecided fields, until
// the line check solves the board or maxFlips changes were made. A field turned into a gem takes
// the colour of a neighbouring gem (the most common one around it); a gem turned empty is removed.
// Among equally good changes one on the subject's outline wins, else the first in field order, so
// the result is deterministic.
AdjustResult AdjustUntilSolvable(LevelBoard& board, int maxFlips);

} // namespace LevelArt
