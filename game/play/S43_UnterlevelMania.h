#pragma once

#include "game/play/GrowingBoardState.h"

namespace NoNo {

// The growing board (game mode 2): every solved board is covered and followed at once by a new
// generated board one row and one column larger; score, time, glue and owls carry on until time
// or glue runs out.
class S43_UnterlevelMania : public TGrowingBoardState
{
public:
    S43_UnterlevelMania(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed);

    void OnBoardSolved() override;
};

} // namespace NoNo
