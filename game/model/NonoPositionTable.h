#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/model/NonoSolverBits.h"

namespace NoNo {

// The search's positions over one line: the states its hint's pointer passes through, and per
// cell, state and gap flag what the search found there in the current round.
struct TNonoPositionTable
{
    struct TState
    {
        int32_t required = 0;
        int32_t kind = 0;
        bool onBlock = false;
        bool gapFlag = false;
        // Advancing stays in the same block, so the gap flag goes along unchanged.
        bool sameBlockNext = false;
        // No walk reaches the state before this cell.
        std::size_t firstCell = 0;
    };
    struct TEntry
    {
        int64_t trials = 0;
        uint32_t round = 0;
        bool placed = false;
        bool gapFlagAfter = false;
    };
    struct TCount
    {
        int64_t trials = 0;
        bool placed = false;
        bool gapFlagAfter = false;
    };
    std::vector<TState> states;
    std::vector<TEntry> entries;
    std::vector<TCount> counts;
    // Per cell: 0 or 1 fixed empty or gem, -1 fixed undecided, kFree not fixed.
    std::vector<int8_t> known;
    static constexpr int8_t kFree = 2;
    TLineFitBits bits;
    std::vector<int32_t> blocks;
    std::size_t stride = 0;
    uint32_t round = 0;
};

} // namespace NoNo
