#pragma once

#include <cstdint>
#include <memory>

namespace NoNo {

class TBoard;

// A new random puzzle on the board at its size, as the growing runs make theirs; false when none came
// together (the board keeps what the last try left).
bool GenerateGrowingPuzzle(TBoard& board);

// The board a growing run goes on with after the one it is made from: the same settings, a column
// and a row more and a new puzzle; past the generator's largest board, a new puzzle at the size it is
// made from. It is made on a board of its own without looks, so that it may be made before it is
// wanted, and the board in play takes it over when its turn comes.
class TNextGrowingBoard
{
public:
    // Generates at once (a large board may take a long frame); the board it is made from is only read.
    explicit TNextGrowingBoard(TBoard& from);

    // Whether a puzzle came together at all (without one the board keeps what the last try left).
    bool IsGenerated() const { return m_generated; }
    // Whether it still follows the board: made from a board of its size.
    bool Follows(const TBoard& board) const;
    const TBoard& GetBoard() const { return *m_board; }
    // The board takes the puzzle over: a new grid of the puzzle's size and states, the solver's
    // knowledge of each field and the puzzle's palette, its lines rebuilt.
    void CopyInto(TBoard& board) const;

private:
    std::shared_ptr<TBoard> m_board;
    int32_t m_fromWidth;
    int32_t m_fromHeight;
    bool m_generated = false;
};

} // namespace NoNo
