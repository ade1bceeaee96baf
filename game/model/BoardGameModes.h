#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/model/Board.h"

namespace NoNo {

class TBoardLooks;

// The game modes' changes of the board in play: a line that collapses and is refilled, pieces that
// break off. Stands beside the board for one change and tells the board's looks what happened.
class TBoardGameModes
{
public:
    explicit TBoardGameModes(TBoard& board);

    // As TBoard::CollapseLine and TBoard::BreakTheBoard.
    void CollapseLine(int32_t index, bool row);
    void BreakTheBoard(TBoardField& field);

private:
    std::shared_ptr<TBoardField> MakeRefillField();
    void DropFieldOfPiece(TBoardField& field);
    struct TPieceRecord
    {
        int32_t count;
        int32_t stamp;
        int32_t x;
        int32_t y;
    };
    std::vector<TPieceRecord> CollectPieces(int32_t crackSize);

    TBoard& m_board;
    TBoard::TGrid& m_grid;
    std::vector<TFieldState>& m_palette;
    const TLevelSettings& m_settings;
    TBoardLooks* m_looks;
};

} // namespace NoNo
