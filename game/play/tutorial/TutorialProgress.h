#pragma once

#include <cstdint>
#include <memory>

namespace NoNo {

class TBoard;
class THintBlockBase;

// The walk over the hint numbers that the first page of the two-part tutorial flashes: the
// numbers of every row, then of every column, over and over.
class TTutorialProgress
{
public:
    explicit TTutorialProgress(std::shared_ptr<TBoard> board) : m_board(std::move(board)) {}

    // Moves to the next number block. A board without any number stops after one full cycle and
    // returns false; the walk wraps at the number of lines the board has.
    bool Advance();
    // The current block, or null when the board has no such line or block.
    THintBlockBase* GetCurrentBlock() const;

    int32_t GetLineIndex() const { return m_lineIndex; }
    int32_t GetBlockIndex() const { return m_blockIndex; }
    bool IsOnRows() const { return m_onRows; }

private:
    std::shared_ptr<TBoard> m_board;
    int32_t m_lineIndex = 0;
    int32_t m_blockIndex = 0;
    bool m_onRows = true;
};

} // namespace NoNo
