#pragma once

#include <memory>

#include "engine/foundation/State.h"
#include "game/model/Board.h"

namespace NoNo {

class S40_GameMain;

// The play sub-state of a game mode: the regular one for modes 0, 1, 4 and 5, the growing boards for
// 2 and 6, the collapses for 3 and 7; null for a mode outside 0 … 7.
std::shared_ptr<TAbstractState> CreatePlaySubState(int32_t gameMode, S40_GameMain& owner, std::shared_ptr<TBoard> board,
                                                   bool resumed);

} // namespace NoNo
