#pragma once

#include <memory>

namespace NoNo {

class ILevelPlayView;
class TBoard;
class TBoardRow;

// The one line the professor walks the player through: while it is set only its open fields take
// clicks, and the view shows its hints (IBoardEvents).
class TGuidedLine
{
public:
    TGuidedLine(TBoard& board, ILevelPlayView& view) : m_board(board), m_view(view) {}

    void Set(std::shared_ptr<TBoardRow> line);
    const std::shared_ptr<TBoardRow>& Get() const { return m_line; }
    // True when no line is guided or every open gem field of it is marked.
    bool IsDone() const;

private:
    TBoard& m_board;
    ILevelPlayView& m_view;
    std::shared_ptr<TBoardRow> m_line;
};

} // namespace NoNo
