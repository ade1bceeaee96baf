#pragma once

#include <memory>
#include <string>

#include "game/boardview/BoardVisuals.h"

namespace NoNo {

// The board's looks wired to the running game host: its sounds go to the sound player, its waits
// and steps run the host's frames, its scripts load through the host (which switches drawing on),
// the busy cursor shows while they load and the cursor shown before comes back after (the hammer
// stays the hammer). Without a host (tests of a single screen) the looks load through the engine's
// builder and run no frames.
// Unseen: the looks of a board prepared ahead, while another screen is shown, which keeps its cursor.
enum class TBoardLoadingDisplay
{
    Shown,
    Unseen
};
std::shared_ptr<TBoardVisuals>
MakeScreenBoardVisuals(TBoardLoadingDisplay loadingDisplay = TBoardLoadingDisplay::Shown);

} // namespace NoNo
