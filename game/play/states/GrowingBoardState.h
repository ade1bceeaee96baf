#pragma once

#include <memory>

#include "game/play/rules/GrowingPlay.h"
#include "game/play/states/S41_Regular.h"

namespace NoNo {

// What the two growing-board modes share on the game screen: the level file's picture replaced by
// a generated board, and the next board started once a board is done. A run left in the middle is
// stored like a regular level, grown board and marks included, and comes back as it was left. A
// run ends only by time or glue, and then as a regular level lost that way.
class TGrowingBoardState : public S41_Regular
{
public:
    TGrowingPlay& GetGrowingPlay() { return static_cast<TGrowingPlay&>(GetPlay()); }

    // The clock tick also notices a finished board.
    void OnTimer(const GFX::TMyTime& time, int timerId) override;

protected:
    TGrowingBoardState(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed, bool breaksBoard);

    // Shows the grown board in the board's area at the scale that fits it, with an empty gem
    // counter for its gems and its size on the panel; false without a screen.
    bool PlaceGrownBoard();
};

} // namespace NoNo
