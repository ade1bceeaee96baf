/*
 * Makes the regular play state for a valid game mode; a mode below 0 or from kGameModeCount up
 * gives nullptr.
 */
#include "game/play/PlaySubStateFactory.h"

#include "game/play/S41_Regular.h"

namespace NoNo {

std::shared_ptr<TAbstractState> CreatePlaySubState(int32_t gameMode, S40_GameMain& owner,
                                                   std::shared_ptr<TBoard> board, bool resumed)
{
    if (gameMode < 0 || gameMode >= kGameModeCount)
        return nullptr;
    return std::make_shared<S41_Regular>(&owner, std::move(board), resumed);
}

} // namespace NoNo
