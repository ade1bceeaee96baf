#pragma once

#include <memory>

namespace NoNo {

class TBoard;
class TBoardRow;

// The one line the professor walks the player through: while it is set only its open fields take
// clicks, and its hints show.
class TGuidedLine
{
public:
    explicit TGuidedLine(TBoard& board) : m_board(board) {}

    void Set(std::shared_ptr<TBoardRow> line);
    const std::shared_ptr<TBoardRow>& Get() const { return m_line; }
    // True when no line is guided or every open gem field of it is marked.
    bool IsDone() const;

private:
    TBoard& m_board;
    std::shared_ptr<TBoardRow> m_line;
};

} // namespace NoNo
