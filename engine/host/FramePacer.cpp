#include "engine/host/FramePacer.h"

#include <algorithm>

namespace GFX {

int64_t TFramePacer::WaitAfterPass(int64_t passStart, int64_t now, bool busy, std::optional<int64_t> requestedFrame)
{
    int64_t wakeAt = busy ? passStart + FramePeriodMs() : now + kRestingLimitMs;
    if (requestedFrame)
        wakeAt = std::min(wakeAt, *requestedFrame);
    return std::max<int64_t>(wakeAt - now, 0);
}

} // namespace GFX
