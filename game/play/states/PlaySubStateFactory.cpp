/*
 * Turns a game mode's number into the play sub-state that runs it, handing over the board and
 * whether the run is resumed.
 */
#include "game/play/states/PlaySubStateFactory.h"

#include "game/play/states/S41_Regular.h"
#include "game/play/states/S43_UnterlevelMania.h"
#include "game/play/states/S44_Collapse.h"
#include "game/play/states/S47_Breaking_The_Board.h"
#include "game/play/states/S48_BonusCollapse.h"

namespace NoNo {

std::shared_ptr<TAbstractState> CreatePlaySubState(int32_t gameMode, S40_GameMain& owner, std::shared_ptr<TBoard> board,
                                                   bool resumed)
{
    // The range must be checked first, since the last return takes whatever mode is left and would
    // accept a bad number as a regular level.
    if (gameMode < 0 || gameMode >= kGameModeCount)
        return nullptr;
    if (gameMode == gmS43_UnterlevelMania)
        return std::make_shared<S43_UnterlevelMania>(&owner, std::move(board), resumed);
    if (gameMode == gmS47_BreakingTheBoard)
        return std::make_shared<S47_Breaking_The_Board>(&owner, std::move(board), resumed);
    if (gameMode == gmS44_Collapse)
        return std::make_shared<S44_Collapse>(&owner, std::move(board), resumed);
    if (gameMode == gmS48_BonusCollapse)
        return std::make_shared<S48_BonusCollapse>(&owner, std::move(board), resumed);
    // No mode is tested here: a new one below kGameModeCount plays as a regular level until it
    // gets its own branch.
    return std::make_shared<S41_Regular>(&owner, std::move(board), resumed);
}

} // namespace NoNo
