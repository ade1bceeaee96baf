#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/model/NonoSolverBits.h"

namespace NoNo {

// The generator's working copy of a board while it repairs it: the gem content of every field in
// a plain array, and a line solver over it that keeps its knowledge beside it. Line solving by
// hints alone reaches one and the same knowledge whatever order the lines are looked at in, and
// the board's own solver reaches it too: so the generator may ask here whether the board solves
// and which fields stay undecided, and only the board it accepts is solved on the fields
// themselves. Here a line costs a few operations on the bits of a word per block (a pass over its
// cells per block past 63 cells) instead of a walk through every placement, and nothing is
// rebuilt between repair rounds.
class TBoardGeneratorGrid
{
public:
    // Fields are numbered column by column from the left, top to bottom within a column (the
    // board's own field order).
    TBoardGeneratorGrid(int32_t width, int32_t height);

    void SetGem(std::size_t field, bool gem) { m_gem[field] = gem ? 1 : 0; }
    bool IsGem(std::size_t field) const { return m_gem[field] != 0; }
    // All fields gems, or none.
    bool IsUniform() const;

    // Solves by lines from nothing. True when every field ends decided; the undecided fields are
    // listed in field order.
    bool Solve(std::vector<std::size_t>& undecided);

private:
    enum : uint8_t
    {
        kUnknown = 0,
        kEmpty = 1,
        kGem = 2
    };

    // Decides what the line alone decides; the fields it decides make their crossing lines dirty.
    void InspectLine(std::size_t line);
    // The same in the bits of one word, for lines of up to 63 fields.
    void InspectShortLine(std::size_t line);
    void Decide(std::size_t line, std::size_t cell, bool gem);
    std::size_t FieldOf(std::size_t line, std::size_t cell) const;
    std::size_t LineLength(std::size_t line) const;
    void ReadLine(std::size_t line);
    // Prefix and suffix fits of the line's blocks over the cells read by ReadLine.
    void FitBlocks();

    int32_t m_width;
    int32_t m_height;
    std::vector<uint8_t> m_gem;
    std::vector<uint8_t> m_known;
    // Lines 0 … width − 1 are the columns, then the rows.
    std::vector<uint8_t> m_dirty;
    std::vector<std::size_t> m_queue;

    // Scratch of the line being inspected.
    std::vector<int32_t> m_blocks;
    std::vector<uint8_t> m_cells;
    // Known-empty cells before each cell.
    std::vector<int32_t> m_emptyBefore;
    // m_head[j * (n + 1) + c]: the first j blocks fit into cells [0, c), the rest of them empty.
    std::vector<uint8_t> m_head;
    // m_tail[j * (n + 2) + c]: blocks j … end fit into cells [c, n), the rest of them empty.
    std::vector<uint8_t> m_tail;
    std::vector<int32_t> m_gemCover;
    TLineFitBits m_fit;
};

} // namespace NoNo
