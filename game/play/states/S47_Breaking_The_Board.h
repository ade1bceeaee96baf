#pragma once

#include "game/play/states/GrowingBoardState.h"

namespace NoNo {

// Breaking the board (game mode 6): every correctly found field cracks the board, and the pieces
// that the uncovered fields cut off from the largest one fall away; a solved board is replaced at
// once, without a cover, by a new generated board one row and one column larger.
class S47_Breaking_The_Board : public TGrowingBoardState
{
public:
    S47_Breaking_The_Board(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed);

    void OnBoardSolved() override;
};

} // namespace NoNo
