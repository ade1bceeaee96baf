#pragma once

#include <cstddef>
#include <cstdint>

#include "game/model/NonoPositionTable.h"

namespace NoNo {

class TBoardRow;

// The line solver's placement search over a table of every position of the line instead of a hash
// of the positions met: the same walk, the same bytes on the line's fields and the same trial
// count, found several times faster, for a solver that solves whole boards (the generator's). The
// table is its own memory, kept from line to line.
class TTablePlacementSearch
{
public:
    // The line's knowledge from the bits of its known cells, without counting trials; false (and
    // nothing changed) for a line too long for a word or with bytes a solve never leaves.
    bool FitLineByBits(TBoardRow& line);
    // Walks every placement of the line's blocks that agrees with its fixed fields, marking the
    // bytes each field can take; returns the trials the walk counted.
    int64_t SearchLine(TBoardRow& line);
    // The trials the walk through the line's placements counts, worked out position by position
    // from the line's end without walking (nothing on the fields changes).
    int64_t CountTrials(TBoardRow& line);

private:
    using TPositionTable = TNonoPositionTable;

    void BuildPointerStates(TBoardRow& line);
    void ReadKnownCells(TBoardRow& line);
    bool TableSearch(std::size_t cell, std::size_t state, bool& gapFlag, std::size_t end);
    bool TableAdvance(std::size_t cell, std::size_t state, bool gapFlag, std::size_t end);
    bool TableTry(int32_t value, bool advancePointer, std::size_t cell, std::size_t nextCell, std::size_t state,
                  bool& gapFlag, std::size_t end);
    bool TableStep(std::size_t cell, std::size_t state, bool& gapFlag, std::size_t end);

    TPositionTable m_table;
    // The line the search walks, and the trials counted in it so far.
    TBoardRow* m_line = nullptr;
    int64_t m_trials = 0;
};

// Past the last block of a line's placement: every field from `cell` on must be able to stay
// empty; if so, each is marked so. Both of the solver's searches end their walks here.
bool RestCanBeEmpty(TBoardRow& line, std::size_t cell, std::size_t end);

} // namespace NoNo
