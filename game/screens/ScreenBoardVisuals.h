#pragma once

#include <memory>
#include <string>

#include "game/model/BoardVisuals.h"

namespace NoNo {

// The board's looks wired to the running game host: its sounds go to the sound player, its waits
// and steps run the host's frames, its scripts load through the host (which switches drawing on),
// the busy cursor shows while they load and the cursor shown before comes back after (the hammer
// stays the hammer). Without a host (tests of a single screen) the looks load through the engine's
// builder and run no frames.
std::shared_ptr<TBoardVisuals> MakeScreenBoardVisuals();

} // namespace NoNo
