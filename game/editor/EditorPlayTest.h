#pragma once

#include <memory>
#include <string>

#include "engine/foundation/State.h"

namespace NoNo {

class TBoard;

// The play test of the board being edited crosses through a temporary level among the player's
// own files, started in the real game screen.
std::string EditorPlayTestPath();

// Saves the board to the temporary level and makes the game state that plays it; null (with a
// message) when the board cannot be play-tested now. The state is the caller's to change to.
std::shared_ptr<TAbstractState> StartEditorPlayTest(const TBoard& board);

} // namespace NoNo
