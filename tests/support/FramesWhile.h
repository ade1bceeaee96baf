#pragma once

// A test that starts a sequence from outside the frame loop (a stage's end, a run's tallies, a level's
// finish) sees it through by running the host's frames itself, as the main loop would.
#include <cstdint>
#include <functional>

#include "engine/foundation/MyTime.h"
#include "engine/host/GameBase.h"

namespace testsupport {

// Pictures built ahead come a step a tick while the player rests: on a slow machine, or under the
// sanitizers with other tests beside it, a whole scale takes tens of seconds of frames. A wait for them
// has this limit, which only stops a test that would otherwise hang.
constexpr int32_t kBuiltAheadLimitMs = 180000;

// Frames run while the sequence is under way, at most the limit on the frame clock. With `input` the
// frames take the player's clicks and keys, as a sequence with buttons of its own needs.
inline void RunFramesWhile(GFX::TGameBase& host, const std::function<bool()>& running, bool input = false,
                           int32_t limitMs = 15000)
{
    const GFX::TMyTime limit = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), limitMs);
    while (running() && GFX::TMyTime::Now() < limit)
        host.RunFramesFor(10, input);
}

} // namespace testsupport
