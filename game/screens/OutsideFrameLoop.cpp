/*
 * Drives a frame-based sequence to its end for a caller that no frame loop is serving, which is
 * the case at nesting depth 0 or without a host.
 */
#include "game/screens/OutsideFrameLoop.h"

#include "engine/foundation/MyTime.h"
#include "engine/host/GameBase.h"

namespace NoNo {

bool TOutsideFrameLoop::IsOutside(const GFX::TGameBase* host)
{
    return host == nullptr || host->GetNestingDepth() == 0;
}

void TOutsideFrameLoop::SeeThrough(GFX::TGameBase* host, const std::function<void()>& advance,
                                   const std::function<bool()>& running, const std::function<void()>& runToEnd,
                                   bool input)
{
    if (!IsOutside(host))
        return;
    if (host == nullptr) {
        runToEnd();
        return;
    }
    const GFX::TMyTime limit = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), kLimitMs);
    // Both conditions are tested before each 10 ms slice, so a finished sequence runs no frame.
    while (running() && GFX::TMyTime::Now() < limit) {
        host->RunFramesFor(kFrameMs, input);
        advance();
    }
}

} // namespace NoNo
