#pragma once

#include <memory>

#include "engine/foundation/State.h"

namespace NoNo {

// The state that follows the temple screen (its play command, a temple click, "Try Again"), made
// from the flow's decision for the current player. Null while that state cannot be made (no player,
// play not available): then nothing of the profile changed and the caller stays where it is.
std::shared_ptr<TAbstractState> GetNextMenuState();

} // namespace NoNo
