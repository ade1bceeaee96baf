#include "game/play/states/S47_Breaking_The_Board.h"

#include "game/boardview/BoardView.h"
#include "game/model/Board.h"

namespace NoNo {

S47_Breaking_The_Board::S47_Breaking_The_Board(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed)
    : TGrowingBoardState(owner, std::move(board), resumed, true)
{
}

void S47_Breaking_The_Board::OnBoardSolved()
{
    GetGrowingPlay().GrowBoard();
    // Without a sweep the hints come with the tiles.
    if (PlaceGrownBoard())
        TBoardView(GetBoard()).CreateFieldBlitters();
}

} // namespace NoNo
